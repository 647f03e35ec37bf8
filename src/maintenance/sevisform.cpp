/*
 * Builds the admin service window: one button per DataService repair, the shared progress area and
 * a close button, laid out top to bottom. Each click runs its repair through runOperation with a
 * new DataService bound to the data module and the window's progress. Minimising the window also
 * minimises the application's other visible top-level windows.
 */
#include "sevisform.h"

#include "dataservice.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

SevisForm::SevisForm(datastore::SQLDM1 &dm, QWidget *parent) : MaintenanceWindow(dm, QStringLiteral("Servis - admin"), parent)
{
    auto *layout = new QVBoxLayout(this);
    const QList<std::pair<QString, std::function<void(DataService &)>>> commands{
        {QStringLiteral("Přepočet datumu a   času - Datum+ Nul čas -čsa-null sec"),
         [](DataService &s) { s.normaliseDates(); }},
        {QStringLiteral("Vozidla OSOBNI=NULL-> False"), [](DataService &s) { s.fillVehicleFlag(); }},
        {QStringLiteral("Výkony - SipKM=NULL -> 0"), [](DataService &s) { s.fillArrowDistance(); }},
        {QStringLiteral("Přepočet počtu Výkonů do Výjezdů"), [](DataService &s) { s.recountWork(); }},
    };
    for (const auto &[caption, command] : commands) {
        QPushButton *button = commandButton(caption, caption);
        // The command is copied into the lambda because the list is local to the constructor and
        // gone once it returns. A structured binding also cannot be captured by name before C++20.
        connect(button, &QPushButton::clicked, this, [this, command = command] {
            runOperation([&] {
                DataService service(dm_, dm_.op(), progress());
                command(service);
            });
        });
        layout->addWidget(button);
    }
    layout->addWidget(progressArea());
    auto *close = new QPushButton(QStringLiteral("&Konec"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
}

QPushButton *SevisForm::button(const QString &caption) const
{
    return findChild<QPushButton *>(caption);
}

void SevisForm::changeEvent(QEvent *event)
{
    MaintenanceWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != this && window->isVisible())
                window->showMinimized();
}

} // namespace maintenance
