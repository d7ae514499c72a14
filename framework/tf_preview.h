// The print-preview window: a maximised modal window around the report
// viewer, with page buttons, a field for the page to show (whose first entry
// generates the report), a zoom list, printing and a status line. Keys typed
// in the page field also scroll and turn the pages; the context menu's
// shortcuts act anywhere in the window. Ctrl+F opens a search bar under the
// page (F3 and Shift+F3 step through the hits, Esc closes it), Ctrl+C copies
// the texts selected on the page, and while the pages are being generated a
// bar shows how far it got, with a button that stops it; printing waits for
// the last page.
#pragma once

#include "framework/form.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace korva::report {
class Report;
class ReportViewer;
} // namespace korva::report

namespace korva::ui {
class SpeedButton;
}

namespace korva::framework {

class TNumEdit;

class TF_Preview : public Form
{
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    report::ReportViewer *ppViewer1 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *L_Status = nullptr;
    QFrame *ToolBar1 = nullptr;
    ui::SpeedButton *B_Imprime = nullptr;
    QFrame *ToolButton7 = nullptr;
    ui::SpeedButton *B_Sair = nullptr;
    QFrame *Panel4 = nullptr;
    QFrame *Panel2 = nullptr;
    ui::SpeedButton *SpeedButton3 = nullptr;
    ui::SpeedButton *SpeedButton4 = nullptr;
    ui::SpeedButton *SpeedButton5 = nullptr;
    ui::SpeedButton *SpeedButton6 = nullptr;
    TNumEdit *NumEdit1 = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Panel3 = nullptr;
    QLabel *Label3 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Irparapgina1 = nullptr;
    QAction *Zoom1 = nullptr;
    QAction *N3 = nullptr;
    QAction *Sair1 = nullptr;
    QComboBox *AdrockComboBox1 = nullptr;

    // Shows report modally and returns when the window closes. The caller
    // owns the report and releases the window afterwards. A file printed to
    // is named after documentName.
    void Execute(report::Report *Report, const QString &documentName = {});

    // Whether the report was generated since the window was last shown.
    bool executed() const { return Executed; }

    void FormShow(QObject *Sender) override;
    void NumEdit1Enter(QObject *Sender);
    void NumEdit1Exit(QObject *Sender);
    // Never swallows the key: the field still moves its caret.
    void NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange(QObject *Sender);
    void ppViewer1StatusChange(QObject *Sender);
    void AdrockComboBox1Change(QObject *Sender);
    void B_ImprimeClick(QObject *Sender);
    void B_SairClick(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Irparapgina1Click(QObject *Sender);
    void Zoom1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createToolBar();
    void createPageGroup();
    void createZoomGroup();
    void createPopupMenu();
    void createSearchBar();
    void createGenerationBar();
    void createViewerActions();
    void generate();
    void openSearch();
    void closeSearch();
    void showSearchCount();
    void showGeneration(bool generating);
    void showGenerationProgress(int rows, int totalRows);
    void showPagesAdded(int pageCount);
    // The zoom list shows the viewer's zoom, a percentage of its own included.
    void showZoom();

    bool Executed = false;
    bool m_generationQueued = false;
    QFrame *m_searchBar = nullptr;
    QLineEdit *m_searchField = nullptr;
    QLabel *m_searchCount = nullptr;
    QFrame *m_generationBar = nullptr;
    QProgressBar *m_generationProgress = nullptr;
    QLabel *m_generationPages = nullptr;
    QPushButton *m_cancelGeneration = nullptr;
    QAction *m_findAction = nullptr;
    QAction *m_findNextAction = nullptr;
    QAction *m_findPreviousAction = nullptr;
    QAction *m_copyAction = nullptr;
};

// The module-wide viewer, while one shown through the print form is open.
extern TF_Preview *F_Preview;

} // namespace korva::framework
