// main() of the test programs that drive real widgets: an offscreen
// QApplication unless the caller chose a platform, and every item model of
// our widgets under Qt's model tester.
#include "modelwatch.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const widgets_testing::ModelWatch models;
    return RUN_ALL_TESTS();
}
