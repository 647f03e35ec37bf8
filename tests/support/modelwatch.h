#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QChildEvent>
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <utility>

namespace widgets_testing {

// Runs Qt's QAbstractItemModelTester over every item model of our widgets
// (the grid's dataset and grid models, and any later one) from its creation
// on, while the tests drive it; whatever the tester finds fails the running
// test. A model is seen when it is given its parent and checked from the next
// event on, once it is constructed.
class ModelWatch : public QObject {
public:
    ModelWatch()
    {
        QCoreApplication::instance()->installEventFilter(this);
        previousHandler_ = qInstallMessageHandler(&ModelWatch::handle);
    }
    ~ModelWatch() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        qInstallMessageHandler(previousHandler_);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        watchPending();
        if (event->type() == QEvent::ChildAdded)
            pending_ << static_cast<QChildEvent *>(event)->child();
        return QObject::eventFilter(watched, event);
    }

private:
    void watchPending()
    {
        const QList<QPointer<QObject>> pending = std::exchange(pending_, {});
        for (const QPointer<QObject> &object : pending) {
            auto *model = qobject_cast<QAbstractItemModel *>(object.data());
            if (model && QLatin1String(model->metaObject()->className()).startsWith(QLatin1String("widgets::")))
                new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Warning, model);
        }
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && context.category && qstrcmp(context.category, "qt.modeltest") == 0) {
            ADD_FAILURE() << "item model: " << message.toStdString();
            return;
        }
        previousHandler_(type, context, message);
    }

    static inline QtMessageHandler previousHandler_ = nullptr;
    QList<QPointer<QObject>> pending_;
};

} // namespace widgets_testing
