/*
 * Shows a report in a modal window, with paging, zoom, search and printing arranged around a
 * ReportViewer. Execute() hands the report to the viewer and enters the modal loop; FormShow()
 * focuses the page field, whose first entry queues generate(), which runs the report. From then on
 * the viewer's signals update the status line, page field, zoom list and the search and generation
 * bars, while buttons, menu items and shortcuts call the viewer. The page field is the usual
 * holder of the focus, so the event filter on it also does the keyboard scrolling.
 */
#include "framework/tf_preview.h"

#include "framework/tnumedit.h"
#include "platform/data/numberlocale.h"
#include "platform/report/report.h"
#include "platform/reportview/reportviewer.h"
#include "platform/ui/guard.h"
#include "platform/ui/modulewindow.h"
#include "platform/ui/speedbutton.h"
#include "platform/ui/toolbarstrip.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <QVariant>

#include <functional>
#include <iterator>
#include <stdexcept>

namespace korva::framework {

TF_Preview *F_Preview = nullptr;

using report::ReportViewer;
using ui::connectGuarded;

namespace {

// One line of the zoom list. The percentage is 0 for the other settings, and showZoom() relies on
// that when it looks for the matching item.
struct ZoomItem
{
    const char16_t *text;
    ReportViewer::ZoomSetting setting;
    int percent; // for a percentage
};

// The order matters: FormShow() selects item 0 as the page width, and showZoom() uses the first
// index after this table for a percentage of its own. "Tamanho Normal" and "100%" carry equal
// data, so a search by data finds the former.
const ZoomItem zoomItems[] = {
    {u"Largura da Página", ReportViewer::ZoomSetting::PageWidth, 0},
    {u"Página Inteira", ReportViewer::ZoomSetting::WholePage, 0},
    {u"Tamanho Normal", ReportViewer::ZoomSetting::Percentage, 100},
    {u"10%", ReportViewer::ZoomSetting::Percentage, 10},
    {u"25%", ReportViewer::ZoomSetting::Percentage, 25},
    {u"50%", ReportViewer::ZoomSetting::Percentage, 50},
    {u"75%", ReportViewer::ZoomSetting::Percentage, 75},
    {u"100%", ReportViewer::ZoomSetting::Percentage, 100},
    {u"150%", ReportViewer::ZoomSetting::Percentage, 150},
};

// A zoom item's setting and percentage, kept with it in the list.
QVariant zoomData(ReportViewer::ZoomSetting setting, int percent)
{
    // A QPoint carries both numbers in one value that compares by content, which lets showZoom()
    // find an item by its data. For 75% it holds the setting in x and 75 in y, and
    // AdrockComboBox1Change() reads them back in that order.
    return QVariant(QPoint(int(setting), percent));
}

const QColor navy(0, 0, 128);

// The narrowest width that shows the largest page number of five digits, with
// its separator, in the field's own font rather than a shrunken one.
int pageFieldWidth(TNumEdit *field)
{
    const long double shown = field->Value();
    field->SetValue(88888);
    // The shown font differs from the field's own as long as the number has to be shrunk, so the
    // field widens pixel by pixel until the two agree. The limit of 200 ends the loop even if they
    // never do, and the earlier value is put back afterwards.
    while (field->shownNumber().font != field->font() && field->width() < 200)
        field->resize(field->width() + 1, field->height());
    field->SetValue(shown);
    return field->width();
}

QLabel *createLabel(QWidget *parent, const QString &name, const QString &caption, QPoint at,
                    const QColor &color)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->move(at);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QFrame *createGroup(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *group = new QFrame(parent);
    group->setObjectName(name);
    group->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    group->setGeometry(geometry);
    return group;
}

} // namespace

TF_Preview::TF_Preview(QWidget *parent)
    : Form(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setFormFont(Qt::black);
    setBorderIcons(true, true);
    resize(979, 692);
    setCentredOnScreen(true);

    // Created first, but the page field is the control that takes the focus.
    ppViewer1 = new ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    ppViewer1->setBackgroundColor(palette().color(QPalette::Dark));
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    // These handlers use NumEdit1 and L_Status, which are created further down, so the viewer must
    // not emit either signal before then.
    connectGuarded(ppViewer1, &ReportViewer::pageChanged, this, [this] { ppViewer1PageChange(ppViewer1); });
    connectGuarded(ppViewer1, &ReportViewer::statusChanged, this, [this] { ppViewer1StatusChange(ppViewer1); });

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = createLabel(Panel1, QStringLiteral("L_Status"), QStringLiteral("..."), {11, 2}, Qt::black);
    L_Status->setFont(ui::formFont(11, true));
    L_Status->setMinimumWidth(900);

    // The viewer must already exist here, because the zoom, search and generation parts connect to
    // its signals while they are built. The layout below in turn needs the bars these calls
    // create.
    createToolBar();
    createPopupMenu();
    createSearchBar();
    createGenerationBar();
    createViewerActions();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    // The bar's lower edge is a line of its own: a style sheet on the bar
    // would give its controls the application's font instead of the form's.
    auto *edge = new QFrame(this);
    edge->setFrameStyle(QFrame::HLine | QFrame::Plain);
    edge->setFixedHeight(1);
    QPalette edgeColour = edge->palette();
    edgeColour.setColor(QPalette::WindowText, edgeColour.color(QPalette::Dark));
    edge->setPalette(edgeColour);
    layout->addWidget(edge);
    // Stretch 1 gives the viewer the height the bars leave over; a hidden bar takes none.
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(m_searchBar);
    layout->addWidget(m_generationBar);
    layout->addWidget(Panel1);
}

TF_Preview::~TF_Preview()
{
    // The page field may still report its exit while the children go.
    NumEdit1->removeEventFilter(this);
    // The children are deleted by the QWidget base destructor, after this class's part of the
    // object is gone, so a handler or filter call arriving then would work on a destroyed window.
    NumEdit1->disconnect(this);
    m_searchField->removeEventFilter(this);
    m_searchField->disconnect(this);
}

void TF_Preview::createToolBar()
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(54);

    B_Sair = ui::createSpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                               QStringLiteral("Fechar a janela"));
    B_Sair->setFixedSize(65, 50);
    B_Sair->move(0, 0);
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    B_Imprime = ui::createSpeedButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                  QStringLiteral("Imprimir o relatório"));
    B_Imprime->setFixedSize(65, 50);
    B_Imprime->move(65, 0);
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    ToolButton7 = ui::createDivider(ToolBar1, QStringLiteral("ToolButton7"), 8, 50);
    ToolButton7->move(130, 0);

    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setGeometry(138, 0, 543, 50);
    createPageGroup();
    createZoomGroup();
}

void TF_Preview::createPageGroup()
{
    Panel2 = createGroup(Panel4, QStringLiteral("Panel2"), QRect(0, 0, 155, 49));
    Label2 = createLabel(Panel2, QStringLiteral("Label2"), QStringLiteral("Paginação"), {53, 2}, navy);

    // Pointers to members let one loop both store each button in its own field and bind its own
    // handler.
    const struct
    {
        ui::SpeedButton *TF_Preview::*member;
        const char *name;
        const char16_t *hint;
        int left;
        QStyle::StandardPixmap glyph;
        void (TF_Preview::*handler)(QObject *);
    } buttons[] = {
        {&TF_Preview::SpeedButton3, "SpeedButton3", u"Primeira página", 7, QStyle::SP_MediaSkipBackward,
         &TF_Preview::SpeedButton3Click},
        {&TF_Preview::SpeedButton4, "SpeedButton4", u"Página anterior", 34, QStyle::SP_MediaSeekBackward,
         &TF_Preview::SpeedButton4Click},
        {&TF_Preview::SpeedButton5, "SpeedButton5", u"Próxima página", 98, QStyle::SP_MediaSeekForward,
         &TF_Preview::SpeedButton5Click},
        {&TF_Preview::SpeedButton6, "SpeedButton6", u"Última página", 125, QStyle::SP_MediaSkipForward,
         &TF_Preview::SpeedButton6Click},
    };
    for (const auto &b : buttons) {
        ui::SpeedButton *button = ui::createSpeedButton(Panel2, QString::fromLatin1(b.name), {}, QString::fromUtf16(b.hint));
        button->setIcon(style()->standardIcon(b.glyph));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(25, 25);
        button->move(b.left, 20);
        // The handler is copied into the lambda because b refers to a local array that no longer
        // exists when a click comes.
        button->OnClick = [this, handler = b.handler](QObject *sender) { (this->*handler)(sender); };
        this->*b.member = button;
    }

    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setGeometry(61, 19, 34, 24);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->SetAlignment(Qt::AlignHCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->setFont(ui::formFont(13, true));
    NumEdit1->SetValue(1);
    // The group grows by what the field needs beyond its 34 pixels.
    const int grow = pageFieldWidth(NumEdit1) - 34;
    // If the field ended up 40 pixels wide, grow would be 6: the two buttons on its right move by
    // 6, the title by 3 to stay centred, and both panels widen by 6.
    for (QWidget *right : {static_cast<QWidget *>(SpeedButton5), static_cast<QWidget *>(SpeedButton6)})
        right->move(right->x() + grow, right->y());
    Label2->move(Label2->x() + grow / 2, Label2->y());
    Panel2->resize(Panel2->width() + grow, Panel2->height());
    Panel4->resize(Panel4->width() + grow, Panel4->height());
    NumEdit1->installEventFilter(this);
    connectGuarded(NumEdit1, &TNumEdit::OnEnter, this, [this] { NumEdit1Enter(NumEdit1); });
    connectGuarded(NumEdit1, &TNumEdit::OnExit, this, [this] { NumEdit1Exit(NumEdit1); });
}

void TF_Preview::createZoomGroup()
{
    // Panel2 must have its final width by now. QRect::right() is left + width - 1, so an ungrown
    // Panel2 of 155 pixels gives 154 and Panel3 starts at 158, leaving a gap of three pixels.
    Panel3 = createGroup(Panel4, QStringLiteral("Panel3"), QRect(Panel2->geometry().right() + 4, 0, 138, 49));
    Label3 = createLabel(Panel3, QStringLiteral("Label3"), QStringLiteral("Zoom"), {51, 3}, navy);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setGeometry(7, 21, 124, 22);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    for (const ZoomItem &item : zoomItems)
        AdrockComboBox1->addItem(QString::fromUtf16(item.text), zoomData(item.setting, item.percent));
    // QComboBox::activated follows the user's choice but not setCurrentIndex(), so FormShow() and
    // showZoom() can move the list without setting the viewer's zoom again.
    connectGuarded(AdrockComboBox1, &QComboBox::activated, this,
                   [this] { AdrockComboBox1Change(AdrockComboBox1); });
    connectGuarded(ppViewer1, &ReportViewer::zoomChanged, this, [this] { showZoom(); });
}

void TF_Preview::createPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](QAction *&member, const char *name, const QString &caption,
                             const QKeySequence &shortcut, void (TF_Preview::*handler)(QObject *)) {
        member = new QAction(caption, this);
        member->setObjectName(QString::fromLatin1(name));
        member->setShortcut(shortcut);
        // On the window, so the shortcut works wherever the focus is.
        member->setShortcutContext(Qt::WindowShortcut);
        addAction(member);
        PopupMenu1->addAction(member);
        // Captured by value once member has been assigned, so the connection keeps the action's
        // pointer rather than the reference parameter, which ends with this call.
        connectGuarded(member, &QAction::triggered, this, [this, member, handler] { (this->*handler)(member); });
    };
    const auto separator = [this](QAction *&member, const char *name) {
        member = PopupMenu1->addSeparator();
        member->setObjectName(QString::fromLatin1(name));
    };
    item(Imprime1, "Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
         &TF_Preview::Imprime1Click);
    separator(N1, "N1");
    item(Irparapgina1, "Irparapgina1", QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G),
         &TF_Preview::Irparapgina1Click);
    item(Zoom1, "Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TF_Preview::Zoom1Click);
    separator(N3, "N3");
    item(Sair1, "Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), &TF_Preview::Sair1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in window coordinates and the menu wants screen ones. Unlike exec(),
    // popup() returns at once and starts no nested event loop.
    connectGuarded(this, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
}

void TF_Preview::createSearchBar()
{
    m_searchBar = new QFrame(this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    auto *layout = new QHBoxLayout(m_searchBar);
    layout->setContentsMargins(11, 3, 11, 3);
    auto *caption = new QLabel(QStringLiteral("Localizar:"), m_searchBar);
    m_searchField = new QLineEdit(m_searchBar);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setFixedWidth(220);
    caption->setBuddy(m_searchField);
    m_searchCount = new QLabel(m_searchBar);
    m_searchCount->setObjectName(QStringLiteral("searchCount"));
    layout->addWidget(caption);
    layout->addWidget(m_searchField);
    layout->addWidget(m_searchCount);
    layout->addStretch(1);
    m_searchBar->hide();
    m_searchField->installEventFilter(this);
    connectGuarded(m_searchField, &QLineEdit::textChanged, this,
                   [this](const QString &text) { ppViewer1->find(text); });
    connectGuarded(m_searchField, &QLineEdit::returnPressed, this, [this] { ppViewer1->findNext(); });
    connectGuarded(ppViewer1, &ReportViewer::searchChanged, this, [this] { showSearchCount(); });
}

void TF_Preview::createGenerationBar()
{
    m_generationBar = new QFrame(this);
    m_generationBar->setObjectName(QStringLiteral("generationBar"));
    auto *layout = new QHBoxLayout(m_generationBar);
    layout->setContentsMargins(11, 3, 11, 3);
    m_generationProgress = new QProgressBar(m_generationBar);
    m_generationProgress->setObjectName(QStringLiteral("generationProgress"));
    m_generationProgress->setFixedWidth(300);
    m_generationProgress->setRange(0, 0); // busy until the row count is known
    m_generationPages = new QLabel(m_generationBar);
    m_generationPages->setObjectName(QStringLiteral("generationPages"));
    m_cancelGeneration = new QPushButton(QStringLiteral("Cancelar"), m_generationBar);
    m_cancelGeneration->setObjectName(QStringLiteral("cancelGeneration"));
    m_cancelGeneration->setFocusPolicy(Qt::NoFocus); // the page field keeps it
    layout->addWidget(m_generationProgress);
    layout->addWidget(m_generationPages);
    layout->addWidget(m_cancelGeneration);
    layout->addStretch(1);
    m_generationBar->hide();
    // This only asks the viewer to stop; the bar goes away when generatingChanged(false) reaches
    // showGeneration().
    connectGuarded(m_cancelGeneration, &QPushButton::clicked, this, [this] { ppViewer1->cancelGeneration(); });
    connectGuarded(ppViewer1, &ReportViewer::generatingChanged, this,
                   [this](bool generating) { showGeneration(generating); });
    connectGuarded(ppViewer1, &ReportViewer::generationProgress, this,
                   [this](int rows, int totalRows) { showGenerationProgress(rows, totalRows); });
    connectGuarded(ppViewer1, &ReportViewer::pageAdded, this, [this](int pageCount) { showPagesAdded(pageCount); });
}

void TF_Preview::createViewerActions()
{
    const auto action = [this](QAction *&member, const char *name, const QKeySequence &shortcut,
                               const std::function<void()> &handler) {
        member = new QAction(this);
        member->setObjectName(QString::fromLatin1(name));
        member->setShortcut(shortcut);
        member->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only for an action that belongs to a widget. These have no menu entry,
        // so the window itself holds them.
        addAction(member);
        connectGuarded(member, &QAction::triggered, this, handler);
    };
    action(m_findAction, "findAction", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { openSearch(); });
    action(m_findNextAction, "findNextAction", QKeySequence(Qt::Key_F3), [this] { ppViewer1->findNext(); });
    action(m_findPreviousAction, "findPreviousAction", QKeySequence(Qt::SHIFT | Qt::Key_F3),
           [this] { ppViewer1->findPrevious(); });
    action(m_copyAction, "copyAction", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { ppViewer1->copySelection(); });
}

void TF_Preview::openSearch()
{
    m_searchBar->show();
    m_searchField->setFocus(Qt::ShortcutFocusReason);
    m_searchField->selectAll();
    // closeSearch() empties the viewer's search but leaves the text in the field. Reopening
    // therefore changes no text and fires no textChanged, and the search has to be started here.
    // When both texts agree, the current hit is kept.
    if (m_searchField->text() != ppViewer1->searchText())
        ppViewer1->find(m_searchField->text());
}

void TF_Preview::closeSearch()
{
    m_searchBar->hide();
    // Clears the viewer's search while the typed text stays for the next openSearch(). The focus
    // then returns to the page field, because the scrolling keys work through its event filter.
    ppViewer1->find({});
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::showSearchCount()
{
    if (ppViewer1->searchText().isEmpty())
        m_searchCount->clear();
    else if (ppViewer1->searchHitCount() == 0)
        m_searchCount->setText(QStringLiteral("Texto não encontrado"));
    else
        m_searchCount->setText(
            QStringLiteral("%1 de %2").arg(ppViewer1->currentSearchHit()).arg(ppViewer1->searchHitCount()));
}

void TF_Preview::showGeneration(bool generating)
{
    // Reset at the start and at the end alike, so a new generation does not begin with the
    // previous one's count.
    m_generationProgress->setRange(0, 0);
    // A busy bar that looks full says nothing: it shows once the rows are counted.
    m_generationProgress->hide();
    m_generationPages->clear();
    m_generationBar->setVisible(generating);
    // The viewer prints only whole reports.
    B_Imprime->setEnabled(!generating);
    Imprime1->setEnabled(!generating);
    // The status line depends on isGenerating(), so it is rewritten here even if the viewer's own
    // status text has not changed.
    ppViewer1StatusChange(ppViewer1);
}

void TF_Preview::showGenerationProgress(int rows, int totalRows)
{
    // Without a known total the bar stays hidden, and the page count beside it is the only sign of
    // progress.
    if (totalRows <= 0)
        return;
    m_generationProgress->setRange(0, totalRows);
    // QProgressBar ignores a value above its maximum, so 120 rows of a counted 100 are passed as
    // 100; otherwise the bar would stay at its last accepted value.
    m_generationProgress->setValue(std::min(rows, totalRows));
    m_generationProgress->show();
}

void TF_Preview::showPagesAdded(int pageCount)
{
    const QString count = data::numberLocale().toString(pageCount);
    m_generationPages->setText(pageCount == 1 ? QStringLiteral("%1 página").arg(count)
                                              : QStringLiteral("%1 páginas").arg(count));
}

void TF_Preview::Execute(report::Report *Report, const QString &documentName)
{
    // The report and its name go in first, because generate() runs from the event loop that exec()
    // starts. exec() returns when the window is closed.
    ppViewer1->setReport(Report);
    ppViewer1->setDocumentName(documentName);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::FormShow(QObject *)
{
    // Cleared before the focus moves below, because that reaches NumEdit1Enter(), which queues
    // nothing while Executed is still set from an earlier showing.
    Executed = false;
    // The viewer already zooms to the page width; no change event.
    AdrockComboBox1->setCurrentIndex(0);
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::NumEdit1Enter(QObject *)
{
    // Executed stops later returns to the field from generating again; m_generationQueued stops a
    // second entry made before the queued call has run.
    if (Executed || m_generationQueued)
        return;
    // The first entry comes while the window is being shown, before its modal
    // loop runs; a window closed during a generation started there would
    // leave that loop, once it starts, with no one to end it.
    m_generationQueued = true;
    // With this window as the context object, Qt drops the queued call if the window is destroyed
    // before it runs.
    QMetaObject::invokeMethod(
        this, [this] { ui::guarded(this, [this] { generate(); }); }, Qt::QueuedConnection);
}

void TF_Preview::generate()
{
    // Cleared before the checks, so that a call that does nothing still lets a later entry queue
    // another.
    m_generationQueued = false;
    // The window may have been closed between the queuing and this call.
    if (Executed || !isVisible())
        return;
    ppViewer1->printToDevices();
    // Reached only if printToDevices() returns normally: an exception leaves Executed false, and
    // the next entry into the page field queues the generation again.
    Executed = true;
}

void TF_Preview::NumEdit1Exit(QObject *)
{
    // Fifteen significant digits keep a fraction visible, so 12 becomes "12" and passes, while
    // 12.5 becomes "12.5" and toInt() refuses it. A number too large for an int is refused the
    // same way.
    const QString text = QString::number(NumEdit1->Value(), 'g', 15);
    bool isInteger = false;
    const int page = text.toInt(&isInteger);
    if (!isInteger)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um número de página válido").arg(text).toStdString());
    // With 8 pages, asking for 20 leads to page 8 and the field is set to 8. While there are no
    // pages, the typed number is left alone.
    ppViewer1->gotoPage(page);
    // A page outside the report shows the first or the last: the field says which.
    if (ppViewer1->absolutePageNo() != page && ppViewer1->pageCount() > 0)
        NumEdit1->SetValue(ppViewer1->absolutePageNo());
}

// Called by the event filter for each key pressed in the page field. Enter goes to the typed page
// without leaving the field; the other keys handled here scroll the viewer or turn its pages,
// though the focus is not in it.
void TF_Preview::NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    // The keypad flag is masked out, so Ctrl with Home or End on the numeric keypad counts as
    // well, while Ctrl+Shift does not.
    const bool ctrlAlone = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    // The scroll bar's maximum is where the page's bottom meets the window's.
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        break;
    case Qt::Key_PageUp:
        if (vertical->value() == 0) {
            ppViewer1->priorPage();
            // Read after the page has been turned, so that it is the bottom of the page now shown.
            vertical->setValue(vertical->maximum());
        } else {
            // With a single step of 20 this moves up by 200. The scroll bar clamps at 0, so from
            // 50 it stops at the top, and the next press turns the page.
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_PageDown:
        // A page that fits the window has a maximum of 0, so value and maximum are equal and each
        // press turns the page.
        if (vertical->value() == vertical->maximum()) {
            ppViewer1->nextPage();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_End:
        if (ctrlAlone)
            ppViewer1->lastPage();
        else
            vertical->setValue(vertical->maximum());
        break;
    case Qt::Key_Home:
        if (ctrlAlone)
            ppViewer1->firstPage();
        else
            vertical->setValue(0);
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    default:
        break;
    }
}

void TF_Preview::ppViewer1PageChange(QObject *)
{
    NumEdit1->SetValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(QObject *)
{
    if (ppViewer1->isGenerating())
        L_Status->setText(ppViewer1->status() + QStringLiteral(" — Aguardando as últimas páginas para imprimir…"));
    else
        L_Status->setText(ppViewer1->status());
}

void TF_Preview::AdrockComboBox1Change(QObject *)
{
    // Unpacks what zoomData() stored: x is the setting, y the percentage, which is used for the
    // Percentage setting only.
    const QPoint chosen = AdrockComboBox1->currentData().toPoint();
    const auto setting = ReportViewer::ZoomSetting(chosen.x());
    if (setting == ReportViewer::ZoomSetting::Percentage)
        ppViewer1->setZoomPercentage(chosen.y());
    else
        ppViewer1->setZoomSetting(setting);
    // The scrolling keys work through the page field; left in the list, the arrow keys would
    // change the zoom instead.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::showZoom()
{
    const ReportViewer::ZoomSetting setting = ppViewer1->zoomSetting();
    // Set to 0 for the other settings to equal the data in zoomItems; a real percentage here would
    // make the search for them fail.
    const int percent = setting == ReportViewer::ZoomSetting::Percentage ? ppViewer1->zoomPercentage() : 0;
    const QVariant shown = zoomData(setting, percent);
    // "Tamanho Normal" and "100%" are the same zoom: the one chosen stays.
    if (AdrockComboBox1->currentData() == shown)
        return;
    const int standardItems = int(std::size(zoomItems));
    int index = AdrockComboBox1->findData(shown);
    // The nine standard items take indexes 0 to 8, so a zoom of 110% goes to index 9. The item is
    // added the first time and rewritten afterwards: a later 120% replaces the 110% instead of
    // lengthening the list.
    if (index < 0 || index >= standardItems) {
        // One item of its own for a percentage the list does not hold.
        if (AdrockComboBox1->count() == standardItems)
            AdrockComboBox1->addItem({});
        index = standardItems;
        AdrockComboBox1->setItemText(index, QStringLiteral("%1%").arg(percent));
        AdrockComboBox1->setItemData(index, shown);
    }
    AdrockComboBox1->setCurrentIndex(index);
}

void TF_Preview::B_ImprimeClick(QObject *)
{
    ppViewer1->print();
}

void TF_Preview::B_SairClick(QObject *)
{
    // Closing while the pages are being generated stops the generation first.
    ppViewer1->cancelGeneration();
    close();
}

void TF_Preview::SpeedButton1Click(QObject *Sender)
{
    B_ImprimeClick(Sender);
}

void TF_Preview::SpeedButton2Click(QObject *)
{
    close();
}

void TF_Preview::SpeedButton3Click(QObject *)
{
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click(QObject *)
{
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click(QObject *)
{
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click(QObject *)
{
    ppViewer1->lastPage();
}

void TF_Preview::Imprime1Click(QObject *)
{
    B_Imprime->click();
}

void TF_Preview::Irparapgina1Click(QObject *)
{
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click(QObject *)
{
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Sair1Click(QObject *)
{
    // Ends in B_SairClick(), so Esc and the menu item cancel a running generation before closing,
    // which QDialog's own handling of Esc would not do.
    B_Sair->click();
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchField && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Esc closes the search, not the window.
        event->accept();
        // Esc comes here twice. Accepting the ShortcutOverride keeps it from the shortcut of
        // Sair1, so Qt then delivers it as a KeyPress, and that second event closes the search.
        if (event->type() == QEvent::KeyPress)
            ui::guarded(m_searchField, [this] { closeSearch(); });
        return true;
    }
    if (watched == NumEdit1) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The key press is not consumed here: it continues to Form::eventFilter() below, so
            // digits can still reach the field.
            ui::guarded(NumEdit1, [&] { NumEdit1KeyDown(NumEdit1, key->key(), key->modifiers()); });
        } else if (event->type() == QEvent::ShortcutOverride) {
            // The menu's shortcuts come before the field's own (Ctrl+Z is its undo).
            const auto *key = static_cast<QKeyEvent *>(event);
            const QKeySequence pressed(key->keyCombination());
            for (const QAction *action : {Imprime1, Irparapgina1, Zoom1, Sair1}) {
                if (action->shortcut() == pressed) {
                    // An ignored override lets Qt go on to match the shortcut, and returning true
                    // keeps the field from seeing the event and claiming the key for itself.
                    event->ignore();
                    return true;
                }
            }
            // Texts selected on the page are what Ctrl+C copies, not the page number.
            if (ppViewer1->hasSelection() && m_copyAction->shortcut() == pressed) {
                // With nothing selected on the page this branch is passed over, and Ctrl+C remains
                // available to the field.
                event->ignore();
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace korva::framework
