// A single-line edit for numbers. While focused it holds the plain number
// as typed, and its key filter lets only a well-formed number be typed;
// while not focused it paints the number formatted. It can refuse to give
// up the focus while its value lies outside [MinValue, MaxValue].
//
// Separators are those of the module's number format, whatever the process's locale.
// Numbers are extended precision (long double): 18 significant digits survive.
#pragma once

#include <QFont>
#include <QLineEdit>

#include <functional>

namespace korva::framework {

class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE SetShowSeparator)
    Q_PROPERTY(double Value READ Value WRITE SetValue)

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    // Qt::AlignLeft, Qt::AlignRight (the default) or Qt::AlignHCenter.
    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void SetAlignment(Qt::Alignment value);
    int Decimals() const { return m_decimals; }
    void SetDecimals(int value); // 0..255; at most 18 are written
    long double MaxValue() const { return m_maxValue; }
    void SetMaxValue(long double value) { m_maxValue = value; }
    long double MinValue() const { return m_minValue; }
    void SetMinValue(long double value) { m_minValue = value; }
    bool ShowSeparator() const { return m_showSeparator; }
    void SetShowSeparator(bool value);
    // Read from the text every time; a text equal to the objectName reads 0.
    long double Value() const;
    void SetValue(long double x);

    // Fixed notation with exactly Decimals digits, rounded, no thousands separators.
    QString FormatFixed(long double v) const;
    // The same with thousands separators.
    QString FormatNumber(long double v) const;
    // The text shown while the control does not have the focus.
    QString formattedText() const;

    // What the control paints while it does not have the focus: the formatted
    // number in a font shrunk until it fits the field, or, where even the
    // smallest readable size would cut digits off, '#' across the field, the
    // number then shown as the field's tool tip.
    struct ShownNumber
    {
        QString text;
        QFont font;
        bool complete = true;
    };
    ShownNumber shownNumber() const;

    // Reads digits and the first decimal separator, ignoring everything else;
    // a leading "-" negates. Never fails.
    static long double StrToValue(const QString &text);

    // Sees each typed character before the filter; may change it, or swallow
    // it by setting it null. Run through the guard; an exception swallows the key.
    using KeyPressHandler = std::function<void(TNumEdit *sender, QChar &key)>;
    void SetOnKeyPress(KeyPressHandler handler) { m_onKeyPress = std::move(handler); }

signals:
    // The range check failed; without a connection the control beeps instead.
    void OnOutOfRange(korva::framework::TNumEdit *sender);
    // The control was entered, and left with its range check passed.
    void OnEnter();
    void OnExit();

protected:
    // The character step: the OnKeyPress handler, then the filter steps.
    virtual void KeyPress(QChar &key);
    void CheckKey(QChar &key);
    void ToggleSign(QChar &key);
    void JumpToDecimals(QChar &key);
    void LimitDecimals(QChar &key);
    bool CheckRange();

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QString format(long double v, bool separators) const;
    QRect textArea() const;
    int selStart() const;
    bool wholeTextSelected() const;
    void reject(QChar &key);
    void deliver(QChar key);

    int m_decimals = 2;
    long double m_maxValue = 0;
    long double m_minValue = 0;
    bool m_showSeparator = true;
    KeyPressHandler m_onKeyPress;
    bool m_entered = false;       // entered and not yet left (window switches do not count)
    bool m_selectOnClick = false; // entered by this click: select all after it
};

} // namespace korva::framework
