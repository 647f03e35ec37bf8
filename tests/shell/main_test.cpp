#include "widgets/modelwatch.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The windows' grids run under the item model tester too.
    const widgets_testing::ModelWatch models;
    return RUN_ALL_TESTS();
}
