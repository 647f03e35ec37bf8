#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

namespace reportengine {

// How a memo turns a value into text (the template's DisplayFormat).
struct DisplayFormatDef {
    enum class Kind { Text, Numeric, DateTime, Boolean };
    Kind kind = Kind::Text;
    QString pattern;              // FormatStr
    QChar decimalSeparator = u',';
    bool isSet() const { return kind != Kind::Text && !pattern.isEmpty(); }
};

enum class ObjectKind { Memo, SysMemo, Line, Shape };
enum class ShapeKind { Rectangle, RoundRectangle, Ellipse };
enum class StretchMode { None, ActualHeight, MaxHeight };

// Frame sides as the templates write them (Frame.Typ bits).
enum FrameSide { FrameLeft = 1, FrameRight = 2, FrameTop = 4, FrameBottom = 8 };

// One object of a band; geometry in pixels at 96 per inch, relative to the band.
struct ObjectDef {
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    QRectF rect;
    QString text;
    QFont font;
    QColor textColor = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    int frameSides = 0;
    double frameWidth = 1.0;
    QColor frameColor = Qt::black;
    QColor fill;                  // invalid: transparent
    DisplayFormatDef format;
    StretchMode stretch = StretchMode::None;
    ShapeKind shape = ShapeKind::Rectangle;
    bool visible = true;
};

enum class BandType {
    ReportTitle,
    PageHeader,
    Header,      // column headings of a data band
    GroupHeader,
    MasterData,
    DetailData,
    GroupFooter,
    Footer,      // after the rows of a data band
    ReportSummary,
    PageFooter,
};

struct BandDef {
    BandType type = BandType::MasterData;
    QString name;
    double top = 0;
    double height = 0;
    QString dataSource;           // data bands: the source name
    QString condition;            // group headers: the expression that groups
    bool startNewPage = false;
    bool stretched = false;
    bool reprintOnNewPage = false; // headers and group headers
    bool printOnFirstPage = true;  // page header and footer
    bool printOnLastPage = true;
    bool visible = true;
    QList<ObjectDef> objects;
};

// A page of the template; sizes in millimetres.
struct PageDef {
    QString name;
    double width = 210;
    double height = 297;
    double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10;
    bool landscape = false;
    QList<BandDef> bands;         // in the order of their Top
};

struct ReportTemplate {
    QString name;
    QList<PageDef> pages;
};

// 96 pixels per inch.
constexpr double PixelsPerMm = 96.0 / 25.4;

} // namespace reportengine
