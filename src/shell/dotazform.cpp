/*
 * Builds the yes/no dialog that asks a shift question. The constructor lays out both pictures, the
 * question label and the two buttons, and showEvent fills in the text and the colour each time the
 * dialog appears. confirmed_ is set to true only by the Ano button, and ask runs the dialog
 * modally and reads the answer afterwards.
 */
#include "dotazform.h"

#include "widgets/windowplacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

namespace {

// The two pictures: a red circle with a cross (deletion), a green one with
// a plus (creation).
QPixmap picture(bool deletion)
{
    // Drawn in code at 48 by 48 pixels on a transparent ground.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(deletion ? QColor(0xc0, 0x10, 0x10) : QColor(0x10, 0x90, 0x30));
    // The 42-pixel circle sits 3 pixels in from each edge, so the 1.5-pixel outline is not
    // clipped.
    painter.drawEllipse(QRectF(3, 3, 42, 42));
    painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    if (deletion) {
        // Both strokes run 16 to 32 on each axis and cross at the centre, 24,24.
        painter.drawLine(QPointF(16, 16), QPointF(32, 32));
        painter.drawLine(QPointF(32, 16), QPointF(16, 32));
    } else {
        // The plus arms span 13 to 35 around the same centre, 24.
        painter.drawLine(QPointF(24, 13), QPointF(24, 35));
        painter.drawLine(QPointF(13, 24), QPointF(35, 24));
    }
    return pixmap;
}

} // namespace

DotazForm::DotazForm(const datastore::ShiftQuestion &question, QWidget *parent)
    : QDialog(parent), question_(question)
{
    setObjectName(QStringLiteral("DotazForm"));
    setWindowTitle(question.caption);
    setModal(true);
    // Without auto-fill the palette's Window colour would not be painted behind the child widgets.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SkyBlue);
    setPalette(pal);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(13);
    font.setBold(true);
    Label1->setFont(font);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(300);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(picture(true));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(picture(false));
    // Both pictures exist, and only the one that matches the question's picture is visible.
    const bool deletion = question.picture == datastore::ShiftQuestion::Picture::Deletion;
    Image1->setVisible(deletion);
    Image2->setVisible(!deletion);

    BitBtn1 = new QPushButton(QStringLiteral("&Ano"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Ne"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Ne is the default button, so Enter answers no; Ano is kept from turning into the default
    // when it has focus.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        confirmed_ = true;
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        confirmed_ = false;
        reject();
    });

    auto *pictures = new QVBoxLayout;
    pictures->addWidget(Image1);
    pictures->addWidget(Image2);
    pictures->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(pictures);
    top->addWidget(Label1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    widgets::WindowPlacement::minimizeWithApplication(*this);
}

QColor DotazForm::background() const
{
    return palette().color(QPalette::Window);
}

void DotazForm::showEvent(QShowEvent *event)
{
    // What the window does when it becomes active: the question, the answer
    // reset, red for a deletion.
    Label1->setText(question_.text);
    // The answer is reset on each show so that an earlier yes cannot carry over into a reopened
    // dialog.
    confirmed_ = false;
    if (question_.red) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Red);
        setPalette(pal);
    }
    QDialog::showEvent(event);
    // The dialog is sized to the text set above and then centred on the screen's available area;
    // without a screen its position is left to Qt.
    if (QScreen *screen = this->screen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    BitBtn2->setFocus(Qt::OtherFocusReason);
}

bool DotazForm::ask(const datastore::ShiftQuestion &question, QWidget *parent)
{
    // With no parent given, the active window becomes the parent, so the dialog opens over
    // whatever the operator is using.
    DotazForm form(question, parent ? parent : QApplication::activeWindow());
    form.exec();
    return form.confirmed();
}

} // namespace shell
