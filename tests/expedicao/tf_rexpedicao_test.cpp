// The report window driven as a user drives it: check boxes, typing, Tab,
// F3, the two report buttons, on the fixture database.
#include "windowfixture.h"

#include "expedicao/filterlookups.h"
#include "expedicao/requestchecks.h"
#include "expedicao/tf_rexpedicaolinhas.h"
#include "framework/tf_preview.h"
#include "platform/data/query.h"
#include "platform/report/laidoutpage.h"
#include "platform/report/report.h"
#include "platform/reportview/reportviewer.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/moduleapplication.h"
#include "platform/ui/speedbutton.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTableView>

using namespace korva;
using namespace korva::expedicao;
using namespace korva::expedicao::test;

namespace {

const QString noFilter = QStringLiteral("É Necessário escolher uma das opções!!!");

using TF_RExpedicaoWindow = ReportWindow;

TEST_P(TF_RExpedicaoWindow, ShowingSetsTheDefaults)
{
    TF_RExpedicao &w = open();
    EXPECT_EQ(w.windowTitle(), "Relatório de Expedição");
    EXPECT_EQ(w.DBLookupComboBox1->count(), 2); // the companies ANA may see
    EXPECT_EQ(w.DBLookupComboBox1->currentText(), "( 01) Frigorífico Bom Corte Ltda");
    EXPECT_EQ(w.Q_Empresa->fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    for (QDateEdit *edit : {w.AdrockDateTimeEdit1, w.AdrockDateTimeEdit2, w.AdrockDateTimeEdit5, w.AdrockDateTimeEdit6,
                            w.cxDateEtiquetaInicial, w.cxDateEtiquetaFinal})
        EXPECT_EQ(edit->date(), today) << edit->objectName().toStdString();
    EXPECT_EQ(w.AdrockDateTimeEdit3->dateTime(), QDateTime(today, QTime(0, 0)));
    EXPECT_EQ(w.AdrockDateTimeEdit4->dateTime(), QDateTime(today, QTime(0, 0)));
    EXPECT_EQ(w.EdtNomeRelatorio->text(), "Conferência de Expedição - Analítico");
    EXPECT_EQ(w.cbRegiao->text(), "Região");
    EXPECT_FALSE(w.rdgQuebra->isVisible());
    EXPECT_FALSE(w.rgTipoImpressao->isVisible());
    EXPECT_EQ(w.height(), 630);
    EXPECT_TRUE(w.cbRomaneio->isChecked());
    EXPECT_TRUE(w.nEdit1->isEnabled());
    EXPECT_FALSE(w.nEdit2->isEnabled());
    EXPECT_FALSE(w.B_Pedido->isEnabled());

    // Tab walks the window top to bottom, passing over switched-off fields.
    w.DBLookupComboBox1->setFocus(Qt::TabFocusReason);
    QStringList walked;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, QStringList({"cbRegiao", "cbRomaneio", "nEdit1", "cbPedido", "cbAgente", "cbCliente"}));
}

// A second hand-over in another language retitles an open window: its own
// caption in Portuguese, the report form's in the others.
TEST_P(TF_RExpedicaoWindow, TheTitleFollowsTheLanguage)
{
    ui::LanguageDispatcher dispatcher;
    ui::LanguageDispatcher *previous = ui::ModuleApplication::instance()->languageDispatcher();
    ui::ModuleApplication::instance()->setLanguageDispatcher(&dispatcher);
    TF_RExpedicao &w = open();
    const std::pair<int, QString> cases[] = {{ui::LanguageDispatcher::Spanish, "Reporte"},
                                             {ui::LanguageDispatcher::English, "Report"},
                                             {ui::LanguageDispatcher::Portuguese, "Relatório de Expedição"}};
    for (const auto &[language, title] : cases) {
        dispatcher.setLanguage(language);
        EXPECT_EQ(w.windowTitle(), title) << language;
    }
    ui::ModuleApplication::instance()->setLanguageDispatcher(previous);
}

TEST_P(TF_RExpedicaoWindow, SwitchingAFilterOffClearsWhatItHeld)
{
    TF_RExpedicao &w = open();
    struct Numeric {
        QCheckBox *box;
        framework::TNumEdit *field;
        QToolButton *button;
        QLabel *label;
    };
    for (const Numeric &f : {Numeric{w.cbRegiao, w.nEdit6, w.B_Regiao, w.Label10}, Numeric{w.cbPedido, w.nEdit2, w.B_Pedido, w.Label2},
                             Numeric{w.cbAgente, w.nEdit5, w.B_Agente, w.Label8}, Numeric{w.cbCliente, w.nEdit4, w.B_Cliente, w.Label6},
                             Numeric{w.cbProduto, w.nEdit3, w.B_Produto, w.Label3}, Numeric{w.cbOp, w.nEdit7, w.b_Op, w.Label12}}) {
        SCOPED_TRACE(f.box->objectName().toStdString());
        check(f.box);
        EXPECT_TRUE(f.field->isEnabled());
        EXPECT_TRUE(f.button->isEnabled());
        EXPECT_EQ(f.field->palette().color(QPalette::Base), QColor(Qt::white));
        f.field->SetValue(4711);
        f.label->setText("descrição");
        check(f.box, false);
        EXPECT_FALSE(f.field->isEnabled());
        EXPECT_FALSE(f.button->isEnabled());
        EXPECT_NE(f.field->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(f.field->Value(), 0);
        EXPECT_EQ(f.label->text(), "");
        check(f.box);
        EXPECT_EQ(f.field->Value(), 0);
        EXPECT_EQ(f.label->text(), "");
    }
    for (const auto &[box, edit] : {std::pair{w.cbLinhas, w.sEdit1}, std::pair{w.cbCaixa, w.sEdit4}, std::pair{w.cbUnidadeFabril, w.sEdit2}}) {
        check(box);
        edit->setText("001");
        check(box, false);
        EXPECT_EQ(edit->text(), "") << box->objectName().toStdString();
    }
    // Dates stay as they were.
    check(w.cbProducao);
    w.AdrockDateTimeEdit1->setDate(QDate(2026, 12, 1));
    check(w.cbProducao, false);
    EXPECT_FALSE(w.AdrockDateTimeEdit1->isEnabled());
    EXPECT_EQ(w.AdrockDateTimeEdit1->date(), QDate(2026, 12, 1));
}

// The host's company is not one ANA may see: the window says so at once and
// refuses to run on no company rather than on company 0.
TEST_P(TF_RExpedicaoWindow, ASessionCompanyTheUserMayNotSeeIsSaidAndNoReportRunsWithoutOne)
{
    TF_RExpedicao &w = open("ANA", 3);
    EXPECT_EQ(w.DBLookupComboBox1->currentIndex(), -1);
    EXPECT_EQ(shownTexts(), QStringList{"A empresa 3 desta sessão não está entre as empresas que você pode ver.\n"
                                        "Escolha uma empresa na lista."});
    messages.clear();
    clickVisualiza();
    EXPECT_EQ(shownTexts(), QStringList{"Escolha uma empresa."});
    EXPECT_EQ(QApplication::focusWidget(), w.DBLookupComboBox1);
    EXPECT_FALSE(w.Q_Expedicao->isActive());
}

TEST_P(TF_RExpedicaoWindow, RegionAloneIsNoFilter)
{
    TF_RExpedicao &w = open();
    check(w.cbRomaneio, false);
    check(w.cbRegiao);
    clickVisualiza();
    EXPECT_EQ(shownTexts(), QStringList{noFilter});
    EXPECT_EQ(QApplication::focusWidget(), w.cbRomaneio);
    EXPECT_FALSE(w.Q_Expedicao->isActive());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_P(TF_RExpedicaoWindow, RangesAreCheckedBeforeAnythingRuns)
{
    TF_RExpedicao &w = open();
    check(w.cbRomaneio, false);
    check(w.cbProducao);
    w.AdrockDateTimeEdit1->setDate(today.addDays(1));
    clickVisualiza();
    EXPECT_EQ(shownTexts(), QStringList{"Data de Produção Inválida!!!"});
    EXPECT_EQ(QApplication::focusWidget(), w.AdrockDateTimeEdit1);
    EXPECT_FALSE(w.Q_Expedicao->isActive());

    // Equal ends pass: no box was printed today, so the report is empty.
    messages.clear();
    w.AdrockDateTimeEdit1->setDate(today);
    clickVisualiza();
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].startsWith("Não há nada para Imprimir"));
    EXPECT_TRUE(w.Q_Expedicao->isActive());
}

// A clerk clicks into the end date and types over it: a whole date takes,
// a half-typed one is refused on leaving and the report does not run on the
// old date.
TEST_P(TF_RExpedicaoWindow, DatesTakeWhatIsTypedAndRefuseAnUnfinishedOne)
{
    TF_RExpedicao &w = open();
    check(w.cbProducao);
    QDateEdit *end = w.AdrockDateTimeEdit2;
    end->setFocus(Qt::MouseFocusReason);
    end->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(end, "16/11/2026");
    EXPECT_EQ(end->date(), QDate(2026, 11, 16));

    QTest::keyClick(end, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(end, "14/12/1");
    QTest::keyClick(end, Qt::Key_Tab);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].startsWith("Data inválida: 14/12/1"));
    EXPECT_EQ(QApplication::focusWidget(), end);
}

TEST_P(TF_RExpedicaoWindow, ProductionOrderLocksTheAnalyticType)
{
    TF_RExpedicao &w = open();
    QTest::mouseClick(w.rgTipoImpressaoNovo->button(1), Qt::LeftButton);
    ASSERT_TRUE(w.rdgQuebra->isVisible());
    check(w.cbOp);
    EXPECT_EQ(w.rgTipoImpressaoNovo->ItemIndex(), 0);
    EXPECT_FALSE(w.rgTipoImpressaoNovo->isEnabled());
    EXPECT_FALSE(w.rdgQuebra->isVisible());
    EXPECT_EQ(w.EdtNomeRelatorio->text(), "Conferência de Expedição - Analítico");
    check(w.cbOp, false);
    EXPECT_TRUE(w.rgTipoImpressaoNovo->isEnabled());
    EXPECT_EQ(w.rgTipoImpressaoNovo->ItemIndex(), 0);

    // The production order alone, with no number, is not enough.
    check(w.cbRomaneio, false);
    check(w.cbOp);
    clickVisualiza();
    EXPECT_EQ(shownTexts(),
              QStringList{"É Necessário escolher mais uma das opções ou informar um número de Ordem de Produção!!!"});
    EXPECT_EQ(QApplication::focusWidget(), w.cbOp);
}

TEST_P(TF_RExpedicaoWindow, ChangingTheTypeResetsTheTitleAndTheBoxFilter)
{
    TF_RExpedicao &w = open();
    w.EdtNomeRelatorio->setText("Conferência do caminhão 7");
    check(w.cbCaixa);
    w.sEdit4->setText("00012345678901001");
    QTest::mouseClick(w.rgTipoImpressaoNovo->button(1), Qt::LeftButton);
    EXPECT_EQ(w.EdtNomeRelatorio->text(), "Conferência de Expedição - Sintético");
    EXPECT_TRUE(w.rdgQuebra->isVisible());
    EXPECT_EQ(w.height(), 672);
    // The synthetic type has no box filter.
    EXPECT_FALSE(w.cbCaixa->isChecked());
    EXPECT_EQ(w.sEdit4->text(), "");
    EXPECT_FALSE(w.sEdit4->isEnabled());

    w.EdtNomeRelatorio->setText("Outro título");
    QTest::mouseClick(w.rgTipoImpressaoNovo->button(0), Qt::LeftButton);
    EXPECT_EQ(w.EdtNomeRelatorio->text(), "Conferência de Expedição - Analítico");
    EXPECT_FALSE(w.rdgQuebra->isVisible());
    EXPECT_EQ(w.height(), 630);
}

TEST_P(TF_RExpedicaoWindow, TheFilterModeFollowsTheChosenCompany)
{
    const auto choose = [](TF_RExpedicao &w, int company) {
        const int index = w.DBLookupComboBox1->findData(company);
        w.DBLookupComboBox1->setCurrentIndex(index);
        emit w.DBLookupComboBox1->activated(index);
    };
    {
        TF_RExpedicao &w = open();
        choose(w, 2);
        EXPECT_EQ(w.filtroDigitacaoPedido(), "E");
        EXPECT_EQ(w.cbRegiao->text(), "Equipe");
        EXPECT_EQ(w.request().empresa, 2);
        choose(w, 1);
        EXPECT_EQ(w.cbRegiao->text(), "Região");
    }
    // A null mode is team mode; a company without parameters works by region.
    ownerExecute("UPDATE KORVA_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = NULL WHERE CODIGO_EMPRESA = 2");
    ownerExecute("DELETE FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
    TF_RExpedicao &w = open("ANA", 2);
    EXPECT_EQ(w.DBLookupComboBox1->currentText(), "( 02) Carnes do Sul S.A.");
    EXPECT_EQ(w.filtroDigitacaoPedido(), "");
    EXPECT_EQ(w.cbRegiao->text(), "Equipe");
    choose(w, 1);
    EXPECT_EQ(w.filtroDigitacaoPedido(), "R");
    EXPECT_EQ(w.cbRegiao->text(), "Região");
}

TEST_P(TF_RExpedicaoWindow, LeavingACodeFieldChecksItAndDescribesIt)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    EXPECT_EQ(w.Label1->text(), "FRB2A34 - 10/12/2026");
    // Shipped only through the manifest of the order's invoice.
    typeCode(w.nEdit1, "7002");
    EXPECT_EQ(w.Label1->text(), "GHT5B21 - 13/12/2026");
    EXPECT_TRUE(messages.requests().isEmpty());

    // A manifest without shipped items: the error box, and the description stays.
    typeCode(w.nEdit1, "7003");
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(messages.requests()[0].text, shippedItemsMessage());
    EXPECT_EQ(w.Label1->text(), "GHT5B21 - 13/12/2026");
    EXPECT_EQ(w.nEdit1->Value(), 7003);

    check(w.cbPedido);
    typeCode(w.nEdit2, "8000");
    EXPECT_EQ(w.Label2->text(), "Grande São Paulo");
    messages.clear();
    typeCode(w.nEdit2, "8001"); // shipped, but on no manifest
    EXPECT_EQ(shownTexts(), QStringList{shippedItemsMessage()});

    check(w.cbRegiao);
    typeCode(w.nEdit6, "11");
    EXPECT_EQ(w.Label10->text(), "Triângulo Mineiro");
    typeCode(w.nEdit6, "0");
    EXPECT_EQ(w.Label10->text(), "<Todas>");
    check(w.cbOp);
    typeCode(w.nEdit7, "300");
    EXPECT_EQ(w.Label12->text(), "OP Desossa 07/12");
    typeCode(w.nEdit7, "0");
    EXPECT_EQ(w.Label12->text(), " ");
    check(w.cbCliente);
    typeCode(w.nEdit4, "12345");
    EXPECT_EQ(w.Label6->text(), "");
    EXPECT_TRUE(errors.isEmpty());
}

// The first column of every row a lookup offers.
QStringList offered(LookupFilter filter, const LookupContext &context)
{
    data::Query query;
    query.setDatabaseName("Data_Base");
    query.setSql(lookupCall(filter, context).selection.split('\n'));
    query.open();
    QStringList keys;
    for (; !query.eof(); query.next())
        keys << query.field(0).asString();
    return keys;
}

TEST_P(TF_RExpedicaoWindow, EachLookupOffersWhatTheUserMaySee)
{
    struct Case {
        const char *user;
        int company;
        LookupFilter filter;
        bool seesAll;
        qint64 romaneio, regiao;
        QStringList keys;
    };
    using F = LookupFilter;
    const Case cases[] = {
        {"ANA", 1, F::Romaneio, true, 0, 0, {"7003", "7002", "7001", "7000"}},
        {"ANA", 1, F::Romaneio, true, 0, 11, {"7002", "7001"}},
        {"BRUNO", 1, F::Romaneio, false, 0, 0, {"7003", "7000"}},
        {"DIEGO", 1, F::Romaneio, false, 0, 0, {}},
        {"ANA", 1, F::Pedido, true, 0, 0, {"8002", "8000"}},
        {"ANA", 1, F::Pedido, true, 7000, 0, {"8000"}},
        {"BRUNO", 1, F::Pedido, false, 0, 0, {"8000"}},
        {"DIEGO", 1, F::Pedido, false, 0, 0, {}},
        {"ANA", 1, F::Produto, true, 0, 0, {"1001", "1002", "2001", "2001"}},
        {"ANA", 1, F::Cliente, true, 0, 0, {"901", "900"}},
        {"BRUNO", 1, F::Agente, false, 0, 0, {"40"}},
        {"ANA", 1, F::Regiao, true, 0, 0, {"10", "11"}},
        {"BRUNO", 1, F::Regiao, false, 0, 0, {"10"}},
        {"DIEGO", 1, F::Regiao, false, 0, 0, {}},
        {"ANA", 1, F::Op, true, 0, 0, {"300", "301"}},
        {"CARLA", 2, F::Romaneio, false, 0, 0, {"7100"}},
        {"ANA", 2, F::Romaneio, true, 0, 0, {"7100", "7100"}},
        {"CARLA", 2, F::Pedido, false, 0, 0, {"8100"}},
        {"ANA", 2, F::Pedido, true, 0, 0, {"8101", "8100"}},
        {"ANA", 2, F::Pedido, true, 0, 4, {"8101"}},
        {"CARLA", 2, F::Regiao, false, 0, 0, {"3"}},
        {"ANA", 2, F::Regiao, true, 0, 0, {"3", "4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, company %2, lookup %3").arg(c.user).arg(c.company).arg(int(c.filter)).toStdString());
        login(c.user, c.company);
        LookupContext context;
        context.regionMode = c.company == 1;
        context.seesAllRegions = c.seesAll;
        context.empresa = c.company;
        context.romaneio = c.romaneio;
        context.regiao = c.regiao;
        EXPECT_EQ(offered(c.filter, context), c.keys);
    }
}

TEST_P(TF_RExpedicaoWindow, F3PicksAManifestAndDescribesIt)
{
    TF_RExpedicao &w = open();
    w.nEdit1->setFocus(Qt::TabFocusReason);
    QStringList offeredHeadings;
    korva::test::ModalDriver pick([&](QWidget *modal) {
        auto *dialog = qobject_cast<lookup::TF_PesquisaGlobal5 *>(modal);
        if (!dialog || dialog->DBGrid1->model()->rowCount() < 4)
            return false;
        for (int c = 0; c < dialog->DBGrid1->model()->columnCount(); ++c)
            offeredHeadings << dialog->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        dialog->DBGrid1->setCurrentIndex(dialog->DBGrid1->model()->index(3, 0));
        dialog->B_OK->click();
        return true;
    });
    QTest::keyClick(w.nEdit1, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(offeredHeadings, QStringList({"Romaneio", "Data", "Região Venda"}));
    EXPECT_EQ(w.nEdit1->Value(), 7000);
    EXPECT_EQ(w.Label1->text(), "FRB2A34 - 10/12/2026");

    // A switched-off field opens nothing.
    bool opened = false;
    korva::test::ModalDriver watch([&](QWidget *modal) {
        modal->close();
        return opened = true;
    });
    QTest::keyClick(w.nEdit2, Qt::Key_F3);
    QTest::qWait(50);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(errors.isEmpty());
}

// F3 on a filter's check box, ticked from the keyboard, opens the filter's lookup.
TEST_P(TF_RExpedicaoWindow, F3OnAFiltersCheckBoxOpensItsLookup)
{
    TF_RExpedicao &w = open();
    const struct
    {
        QCheckBox *box;
        const char *dialog;
    } rows[] = {{w.cbPedido, "F_PesquisaGlobal5"}, {w.cbRegiao, "F_PesquisaGlobal5"}, {w.cbOp, "F_PesquisaGlobal5"},
                {w.cbLinhas, "F_RExpedicaoLinhas"}};
    for (const auto &row : rows) {
        row.box->setFocus(Qt::TabFocusReason);
        if (!row.box->isChecked())
            QTest::keyClick(row.box, Qt::Key_Space);
        ASSERT_TRUE(row.box->isChecked()) << row.box->objectName().toStdString();
        QString opened;
        korva::test::ModalDriver close([&](QWidget *modal) {
            opened = modal->objectName();
            modal->close();
            return true;
        });
        QTest::keyClick(row.box, Qt::Key_F3);
        EXPECT_EQ(opened, QString::fromLatin1(row.dialog)) << row.box->objectName().toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(TF_RExpedicaoWindow, TheLinePickerWritesTheCodesInListOrder)
{
    TF_RExpedicao &w = open();
    check(w.cbLinhas);
    const auto pickWith = [&](const std::function<void(TF_RExpedicaoLinhas &)> &act) {
        korva::test::ModalDriver driver([&](QWidget *modal) {
            auto *picker = qobject_cast<TF_RExpedicaoLinhas *>(modal);
            // Acting before the window is active would lose the selection to its first focus.
            if (!picker || !picker->isActiveWindow() || picker->DBGrid1->model()->rowCount() == 0)
                return false;
            act(*picker);
            return true;
        });
        QTest::keyClick(w.sEdit1, Qt::Key_F3);
        return w.sEdit1->text();
    };
    // Rows by description: Cortes Dianteiros (3), Cortes Traseiros (12), Miúdos (7), Quartos (20).
    EXPECT_EQ(pickWith([](TF_RExpedicaoLinhas &p) {
                  for (int row : {2, 0, 1})
                      p.DBGrid1->selectionModel()->select(p.DBGrid1->model()->index(row, 0),
                                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
                  p.SpeedButton2->click();
              }),
              "3,12,7");
    EXPECT_EQ(pickWith([](TF_RExpedicaoLinhas &p) {
                  EXPECT_EQ(p.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), "Código");
                  EXPECT_TRUE(p.DBGrid1->selectionModel()->selectedRows().isEmpty()); // a new picker every time
                  QTest::keyClick(p.DBGrid1, Qt::Key_Escape);
              }),
              "3,12,7");
    EXPECT_EQ(pickWith([](TF_RExpedicaoLinhas &p) {
                  p.SpeedButton1->click();
                  p.SpeedButton2->click();
              }),
              "3,12,7,20");
    EXPECT_EQ(pickWith([](TF_RExpedicaoLinhas &p) { p.SpeedButton2->click(); }), "");
    EXPECT_EQ(F_RExpedicaoLinhas, nullptr);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_P(TF_RExpedicaoWindow, TheLinePickerWritesIntoTheWindowThatOpenedIt)
{
    TF_RExpedicao &first = open();
    check(first.cbLinhas);
    // A second modeless window opened later is the module's latest one.
    TF_RExpedicao second;
    F_RExpedicao = &second;
    ASSERT_TRUE(korva::test::activate(&second));
    check(second.cbLinhas);
    ASSERT_TRUE(korva::test::activate(&first));

    korva::test::ModalDriver driver([](QWidget *modal) {
        auto *picker = qobject_cast<TF_RExpedicaoLinhas *>(modal);
        if (!picker || !picker->isActiveWindow() || picker->DBGrid1->model()->rowCount() == 0)
            return false;
        picker->SpeedButton1->click();
        picker->SpeedButton2->click();
        return true;
    });
    QTest::keyClick(first.sEdit1, Qt::Key_F3);

    EXPECT_EQ(first.sEdit1->text(), "3,12,7,20");
    EXPECT_EQ(second.sEdit1->text(), "");
    F_RExpedicao = window.get();
    EXPECT_TRUE(errors.isEmpty());
}

TEST_P(TF_RExpedicaoWindow, VisualizaShowsTheReportInTheViewer)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    int rows = -1;
    QStringList firstPage;
    korva::test::ModalDriver viewer([&](QWidget *modal) {
        if (modal != framework::F_Preview || (!framework::F_Preview->ppViewer1->currentPage() && errors.isEmpty()))
            return false;
        rows = w.Q_Expedicao->recordCount();
        if (const auto page = framework::F_Preview->ppViewer1->currentPage())
            firstPage = page->textsOf("CAIXA");
        framework::F_Preview->B_Sair->click();
        return true;
    });
    clickVisualiza();
    // The three boxes of order 8000, once per invoice.
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(firstPage.count("00012345678901001"), 2);
    EXPECT_EQ(framework::F_Preview, nullptr);
    EXPECT_TRUE(w.Q_ResumoAbate->isActive());
    EXPECT_TRUE(printDialog.pages.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_FALSE(w.botaoClicado());
}

TEST_P(TF_RExpedicaoWindow, EscLeavesThePreviewAndTheWindowStaysUsable)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    int previews = 0;
    for (int round = 0; round < 2; ++round) {
        korva::test::ModalDriver esc([&](QWidget *modal) {
            if (modal != framework::F_Preview)
                return false;
            ++previews;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape);
            return true;
        });
        clickVisualiza();
        EXPECT_EQ(framework::F_Preview, nullptr);
        EXPECT_FALSE(w.botaoClicado());
    }
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_P(TF_RExpedicaoWindow, ImprimeSendsTheReportToThePrinter)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    w.B_Imprime->click();
    ASSERT_EQ(printDialog.pages.size(), 1);
    EXPECT_GE(printDialog.pages[0], 1);
    EXPECT_EQ(framework::F_Preview, nullptr);
    EXPECT_TRUE(errors.isEmpty());
}

// From the window's Imprime and the viewer's alike.
TEST_P(TF_RExpedicaoWindow, APrintedFileIsNamedAfterTheRequest)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    w.B_Imprime->click();
    korva::test::ModalDriver viewer([&](QWidget *modal) {
        if (modal != framework::F_Preview || !framework::F_Preview->executed())
            return false;
        framework::F_Preview->B_Imprime->click();
        framework::F_Preview->B_Sair->click();
        return true;
    });
    clickVisualiza();
    EXPECT_EQ(printDialog.documentNames, QStringList(2, "Expedicao-Analitico-Emp1-Rom7000"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(TF_RExpedicaoWindow, AnEmptyResultSaysSoInTwoLines)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    check(w.cbRegiao); // region 0 matches no order
    clickVisualiza();
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].icon, ui::MessageIcon::Information);
    EXPECT_EQ(messages.requests()[0].text,
              QStringLiteral("Não há nada para Imprimir ou Usuário sem permissões!\r"
                             "Por favor verifique se seu usuário pode visualizar todas as regiões de venda ou se tem "
                             "permissão em pelo menos uma!"));
    EXPECT_FALSE(w.Q_ResumoAbate->isActive());
}

// Every statement joins the company's sales parameters: without them the
// report is empty whatever the clerk may see, and the message says so.
TEST_P(TF_RExpedicaoWindow, ACompanyWithoutSalesParametersIsNamed)
{
    ownerExecute("DELETE FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    clickVisualiza();
    EXPECT_EQ(shownTexts(), QStringList{"A empresa 1 não tem parâmetros de vendas cadastrados."});
    EXPECT_EQ(framework::F_Preview, nullptr);
    EXPECT_TRUE(errors.isEmpty());
}

// The synthetic type has no box filter: the refusal says so after its own text.
TEST_P(TF_RExpedicaoWindow, ABoxAloneInTheSyntheticTypeSaysWhyItIsNoChoice)
{
    TF_RExpedicao &w = open();
    check(w.cbRomaneio, false);
    QTest::mouseClick(w.rgTipoImpressaoNovo->button(1), Qt::LeftButton);
    check(w.cbCaixa);
    ASSERT_TRUE(w.cbCaixa->isChecked());
    clickVisualiza();
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].startsWith(noFilter + "\n")) << shownTexts()[0].toStdString();
    EXPECT_TRUE(shownTexts()[0].contains("Sintético não filtra por No. Caixa")) << shownTexts()[0].toStdString();
    EXPECT_FALSE(w.Q_Expedicao->isActive());
}

TEST_P(TF_RExpedicaoWindow, ADatabaseErrorReachesTheErrorHandlingAndTheWindowGoesOn)
{
    // The summary's view is gone: the report statement runs, the summary fails.
    ownerExecute("DROP VIEW KORVA_VEN.V_LOTE_ABATE_ROMANEIO");
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    korva::test::ModalDriver noViewer([](QWidget *modal) {
        modal->close();
        return true;
    });
    clickVisualiza();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("ORA-")) << errors[0].toStdString();
    EXPECT_FALSE(w.botaoClicado());
    EXPECT_TRUE(w.isVisible());
    clickVisualiza();
    EXPECT_EQ(errors.size(), 2);
}

TEST_P(TF_RExpedicaoWindow, EscDoesNotCloseTheWindowAndEnterMovesOn)
{
    TF_RExpedicao &w = open();
    w.nEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.nEdit1, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.nEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cbPedido);
}

TEST_P(TF_RExpedicaoWindow, TheWindowAndTheBatchCommandBuildTheSameStatement)
{
    TF_RExpedicao &w = open();
    QTest::mouseClick(w.rgTipoImpressaoNovo->button(1), Qt::LeftButton);
    QTest::mouseClick(w.rdgQuebra->button(1), Qt::LeftButton);
    check(w.cbCodRastreabilidade);
    check(w.CheckBox1);
    typeCode(w.nEdit1, "7000");
    check(w.cbPedido);
    typeCode(w.nEdit2, "8000");
    check(w.cbLinhas);
    w.sEdit1->setText("3, 12");
    check(w.cbMovimento);
    w.AdrockDateTimeEdit3->setDateTime(QDateTime(QDate(2026, 12, 10), QTime(7, 1)));
    w.AdrockDateTimeEdit4->setDateTime(QDateTime(QDate(2026, 12, 11), QTime(8, 0)));
    korva::test::ModalDriver close([](QWidget *modal) {
        if (modal != framework::F_Preview)
            return false;
        framework::F_Preview->B_Sair->click();
        return true;
    });
    clickVisualiza();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    QString windowStatement = "-- Q_Expedicao\n" + w.Q_Expedicao->sqlText() + '\n';

    const ToolOutcome tool = runKorvaExpedicao(
        "ana", {"--empresa", "1", "--tipo", "sintetico", "--quebra", "pedido", "--rastreabilidade", "--observacao", "--romaneio",
                "7000", "--pedido", "8000", "--linhas", "3, 12", "--movimento", "10/12/2026 07:01:00:11/12/2026 08:00", "--show-sql"});
    ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
    EXPECT_TRUE(tool.out.startsWith(windowStatement)) << tool.out.toStdString();
    for (const data::Param &param : w.Q_Expedicao->params()) {
        const QString value = param.type() == data::ParamType::DateTime
                                  ? param.value().toDateTime().toString("dd/MM/yyyy HH:mm:ss")
                                  : QString::number(param.value().toDouble(), 'g', 15);
        EXPECT_TRUE(tool.out.contains(QStringLiteral("-- :%1 = %2\n").arg(param.name(), value))) << param.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(OnBoth, TF_RExpedicaoWindow, korva::test::bothBackends(), backendName);

} // namespace
