#pragma once
#include <QColor>
#include <QImage>
#include <QString>

namespace platform::report {

enum class Alignment { Left, Right, Center };

// A font as a report names it; the font map turns the family into TrueType files.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;

    FontSpec() = default;
    FontSpec(QString familyName, double points) : family(std::move(familyName)), pointSize(points) {}
    FontSpec withBold() const {
        FontSpec f = *this;
        f.bold = true;
        return f;
    }
    FontSpec withItalic() const {
        FontSpec f = *this;
        f.italic = true;
        return f;
    }
    FontSpec withColor(const QColor& c) const {
        FontSpec f = *this;
        f.color = c;
        return f;
    }
};

// Position and size in millimetres from the band's top-left corner. A width
// of 0 on a text means "as wide as its text".
struct BoxMm {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

class Element {
public:
    enum class Kind { Label, DataField, Sum, SystemVariable, Memo, Line, FilledRect, Image };

    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Kind kind() const { return kind_; }

    QString name;
    BoxMm box;
    bool visible = true;

protected:
    explicit Element(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

// Common to every element that prints one line of text. A text wider than a
// fixed box loses the characters that lie mostly outside it, except a figure
// (a number, date or time), which is never cut: it grows towards its free side
// or, where it would run into another element, prints smaller
// (figure_fit.h). With autoSize, or a width of 0, the box takes the text's
// width (a right-aligned box keeps its right edge, a centred one its centre).
class TextElement : public Element {
public:
    FontSpec font;
    Alignment alignment = Alignment::Left;
    bool autoSize = false;
    QString format;  // number or date-time pattern; empty = default conversion

protected:
    using Element::Element;
};

// A fixed text. Labels size themselves to their text unless autoSize is
// switched off.
class Label : public TextElement {
public:
    static constexpr Kind kKind = Kind::Label;
    Label() : TextElement(kKind) { autoSize = true; }
    QString text;
};

// The value of a pipeline column on the current row.
class DataField : public TextElement {
public:
    static constexpr Kind kKind = Kind::DataField;
    DataField() : TextElement(kKind) {}
    QString column;
    // Print only when the value differs from the one printed on the previous
    // detail line. Printing starts again at the top of a new page (when
    // reprintOnNewPage) and when the group named by reprintAfterGroup, or an
    // outer one, starts again.
    bool suppressRepeated = false;
    bool reprintOnNewPage = true;
    QString reprintAfterGroup;
};

// The running sum of a numeric column. It starts again each time the group
// named by resetGroup starts; an empty resetGroup sums over the whole report.
// Integer columns sum to integers.
class SumField : public TextElement {
public:
    static constexpr Kind kKind = Kind::Sum;
    SumField() : TextElement(kKind) {}
    QString column;
    QString resetGroup;
};

class SystemVariable : public TextElement {
public:
    enum class Variable { PrintDateTime, PrintDate, PrintTime, PageNumber, PageCount };
    static constexpr Kind kKind = Kind::SystemVariable;
    SystemVariable() : TextElement(kKind) {}
    Variable variable = Variable::PageNumber;
};

// Text wrapped at word boundaries inside the box's width, line breaks and
// empty lines kept. With stretch the memo grows downward to show every line
// and its band grows with it (when the band grows with its content); without
// it the lines below the box are not printed.
class Memo : public TextElement {
public:
    static constexpr Kind kKind = Kind::Memo;
    Memo() : TextElement(kKind) {}
    QString text;  // printed when column is empty
    QString column;
    bool stretch = true;
};

// A horizontal line from (left, top) over box.width, or a vertical one over
// box.height; the stroke lies inside the box, below (or right of) its edge.
class Line : public Element {
public:
    enum class Orientation { Horizontal, Vertical };
    static constexpr Kind kKind = Kind::Line;
    Line() : Element(kKind) {}
    Orientation orientation = Orientation::Horizontal;
    double weightPoints = 0.75;
    QColor color = Qt::black;
};

class FilledRect : public Element {
public:
    static constexpr Kind kKind = Kind::FilledRect;
    FilledRect() : Element(kKind) {}
    QColor fill = QColor(0xD7, 0xD7, 0xD7);
};

// A picture drawn into its box: stretched to it, or scaled keeping its aspect
// ratio (centred when center is set). An empty image prints nothing.
class ImageElement : public Element {
public:
    static constexpr Kind kKind = Kind::Image;
    ImageElement() : Element(kKind) {}
    QImage image;
    bool keepAspectRatio = false;
    bool center = true;
};

}  // namespace platform::report
