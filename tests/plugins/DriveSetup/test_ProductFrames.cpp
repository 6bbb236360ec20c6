// The product selector and editor frames offscreen, against the shipped catalogue and a user
// file of the test's own: searching and picking, what reaches the host, editing and storing
// user products, values refused by their parameter definitions, data sheets as web pages only.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <memory>
#include <vector>

#include "CCfgItem.h"
#include "CParameter.h"
#include "CSqlite.h"
#include "HangGuard.h"
#include "HlpVcl.h"
#include "OpenInBrowser.h"
#include "ProductsFixture.h"
#include "TFrameProductEditor.h"
#include "TFrameProductSelector.h"
#include "TFrameSearchExt.h"
#include "TTreeComboBox.h"
#include "UiTestSys.h"

// Receives the addresses that the frame hands to the user's browser.
class CUrlRecorder : public QObject
{
  Q_OBJECT
public:
  std::vector<QUrl> Opened;
public slots:
  void Open(const QUrl& url) { Opened.push_back(url); }
};

namespace {

using products_test::CProductsFixture;
namespace fs = std::filesystem;

SProductType Type(int id, int key1, std::vector<int> parameterIds)
{
  SProductType t;
  t.Id = id;
  t.Parameter1.ParameterId = key1;
  t.ParameterIds = std::move(parameterIds);
  return t;
}

SProductCategory Encoders()
{
  SProductCategory c;
  c.Category = products::ePcEncoder;
  c.Types = {Type(31, 23, {23, 56}), Type(32, 23, {23, 56}), Type(33, 23, {23, 53, 54, 55})};
  return c;
}

class ProductFrames : public CProductsFixture
{
protected:
  void SetUp() override
  {
    CProductsFixture::SetUp();
    SetDecimalSeparator('.');
    Content = std::make_unique<QWidget>();
    Content->setObjectName("CardContent");
    Content->resize(600, 500);
  }
  void TearDown() override
  {
    Frame = nullptr;
    Content.reset();
    SetDecimalSeparator('\0');
    CProductsFixture::TearDown();
  }

  TFrameProductSelector* MakeFrame(const SProductCategory& category = Encoders())
  {
    Frame = new TFrameProductSelector(Content.get(), db.get(), category);
    Content->show();
    return Frame;
  }

  // The host as a configuration page is: it takes the product and keeps a hand-made one as a user product.
  void Setup(unsigned mode, int id)
  {
    Frame->Setup(mode, id, [this](const CProduct& p) {
      Picked.push_back(p);
      if (p.Entry.Id == 0)
        db->SaveUserProduct(p.Row.Id < 0 ? p.Row.Id : 0, p.Entry.Name, products::ePcEncoder, p.Row.SubCategory, p.Values);
    }, nullptr);
  }

  QTreeWidget* Tree() { return Frame->ComboBoxProduct->Tree(); }
  TFrameProductEditor* Editor() { return Frame->FrameProductEditor; }
  QTableWidgetItem* Value(int row) { return Editor()->ValueListEditor1->item(row, 1); }

  void WaitForCommit()
  {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Editor()->IsCommitPending(); }, ks::test::kHangGuardMs));
  }

  CUiTestSys Sys;
  std::unique_ptr<QWidget> Content;
  TFrameProductSelector* Frame = nullptr;
  std::vector<CProduct> Picked;
};

TEST_F(ProductFrames, SetupSelectsFirstThenRequestedWithoutTellingTheNewHost)
{
  MakeFrame();
  Setup(1, CatalogueId("IEH2-2048 L"));
  EXPECT_TRUE(Picked.empty());
  EXPECT_EQ(Frame->Selector.GetProduct().Entry.Name, "IEH2-2048 L");
  EXPECT_EQ(Frame->ComboBoxProduct->Text(), "IEH2-2048 L");
  EXPECT_EQ(Frame->LabelType->text(), "Inkrementalencoder mit Index");
  EXPECT_TRUE(Frame->LabelParameter->text().endsWith(": 2048 Imp/U")) << Frame->LabelParameter->text().toStdString();
  EXPECT_FALSE(Frame->ImageMotor->isHidden());
  EXPECT_FALSE(Frame->LinkLabelDataSheet->isHidden());

  // An id of another category: the first product stays.
  auto* other = new TFrameProductSelector(Content.get(), db.get(), Encoders());
  other->Setup(1, CatalogueId("2232S024SR"), nullptr, nullptr);
  EXPECT_EQ(other->Selector.GetProduct().Entry.Name, Tree()->topLevelItem(0)->child(0)->text(0).toStdString());
  // Every frame has a name of its own.
  const QString a = Frame->objectName(), b = other->objectName();
  EXPECT_EQ(a.left(20), "FrameProductSelector");
  EXPECT_EQ(b.mid(20).toInt(), a.mid(20).toInt() + 1);
}

TEST_F(ProductFrames, SearchAndPickWithTheKeyboard)
{
  MakeFrame();
  Setup(1, 0);
  Frame->ComboBoxProduct->showPopup();
  ASSERT_TRUE(Frame->ComboBoxProduct->IsDroppedDown());
  auto* search = Frame->ComboBoxProduct->DropDown()->findChild<TFrameSearchExt*>();
  ASSERT_NE(search, nullptr);

  // Lower-case text finds the upper-case group; a product's name finds the product, shown in
  // its open group.
  search->EditSearch->setText("ieh3");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Tree()->topLevelItemCount() == 1; }, ks::test::kHangGuardMs));
  EXPECT_EQ(Tree()->topLevelItem(0)->text(0), "IEH3");
  search->EditSearch->setText("ieh2-2048");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Tree()->topLevelItemCount() == 1 && Tree()->topLevelItem(0)->text(0) == "IEH2"; },
                              ks::test::kHangGuardMs));
  ASSERT_EQ(Tree()->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(Tree()->topLevelItem(0)->child(0)->text(0), "IEH2-2048 L");
  EXPECT_TRUE(Tree()->topLevelItem(0)->isExpanded());
  search->EditSearch->setText("nirgends");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Tree()->topLevelItemCount() == 0; }, ks::test::kHangGuardMs));
  search->EditSearch->setText("ieh");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Tree()->topLevelItemCount() == 2; }, ks::test::kHangGuardMs));

  // Down at the end of the text goes into the tree; moving there chooses nothing.
  QTest::keyClick(search->EditSearch, Qt::Key_Down);
  ASSERT_NE(Tree()->currentItem(), nullptr);
  EXPECT_EQ(Tree()->currentItem()->text(0), "IEH2");
  QTest::keyClick(Tree(), Qt::Key_Up);  // the first group: back to the search box
  QTest::keyClick(search->EditSearch, Qt::Key_Down);
  QTest::keyClick(Tree(), Qt::Key_Return);  // a group opens
  EXPECT_TRUE(Tree()->topLevelItem(0)->isExpanded());
  QTest::keyClick(Tree(), Qt::Key_Down);
  EXPECT_EQ(Tree()->currentItem()->text(0), "IEH2-1024 L");
  EXPECT_TRUE(Picked.empty());

  QTest::keyClick(Tree(), Qt::Key_Return);
  ASSERT_EQ(Picked.size(), 1u);
  EXPECT_EQ(Picked[0].Entry.Name, "IEH2-1024 L");
  EXPECT_EQ(Picked[0].Entry.Id, CatalogueId("IEH2-1024 L"));
  EXPECT_TRUE(Picked[0].HasParameter(57));
  EXPECT_FALSE(Frame->ComboBoxProduct->IsDroppedDown());
  EXPECT_EQ(Frame->ComboBoxProduct->Text(), "IEH2-1024 L");
  // Closing emptied the search: all groups again.
  EXPECT_EQ(Tree()->topLevelItemCount(), 6);

  // Escape closes and picks nothing.
  Frame->ComboBoxProduct->showPopup();
  QTest::keyClick(search->EditSearch, Qt::Key_Escape);
  EXPECT_FALSE(Frame->ComboBoxProduct->IsDroppedDown());
  EXPECT_EQ(Picked.size(), 1u);
}

TEST_F(ProductFrames, ClickingAGroupTogglesItClickingAProductPicksIt)
{
  MakeFrame();
  Setup(1, 0);
  Frame->ComboBoxProduct->showPopup();
  QTreeWidgetItem* group = Tree()->topLevelItem(2);  // IE2
  ASSERT_EQ(group->text(0), "IE2");
  const bool expanded = group->isExpanded();
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(group).center());
  EXPECT_NE(group->isExpanded(), expanded);
  if (!group->isExpanded())
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(group).center());
  QTest::mouseClick(Tree()->viewport(), Qt::RightButton, {}, Tree()->visualItemRect(group->child(1)).center());
  EXPECT_TRUE(Picked.empty());
  EXPECT_TRUE(Frame->ComboBoxProduct->IsDroppedDown());

  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(group->child(1)).center());
  ASSERT_EQ(Picked.size(), 1u);
  EXPECT_EQ(Picked[0].Entry.Name, "IE2-512");
  EXPECT_FALSE(Frame->ComboBoxProduct->IsDroppedDown());

  // Opening again shows the chosen product.
  Frame->ComboBoxProduct->showPopup();
  ASSERT_NE(Tree()->currentItem(), nullptr);
  EXPECT_EQ(Tree()->currentItem()->text(0), "IE2-512");
  Frame->ComboBoxProduct->hidePopup();
}

// A product whose values cannot be read is not handed to the host: the product chosen before
// stays, and the user hears why.
TEST_F(ProductFrames, AProductWhoseValuesCannotBeReadIsNotPicked)
{
  ASSERT_TRUE(db->SaveUserProduct(0, "Aaa eigener Encoder", 3, 31, {{23, 100.0}}));
  MakeFrame();
  Setup(1, CatalogueId("IE2-512"));
  {
    products::CSqliteDb file(user.string(), products::CSqliteDb::eOpen::ReadWrite);
    file.Exec("DROP TABLE ProductData");
  }
  Frame->ComboBoxProduct->showPopup();
  QTreeWidgetItem* users = Tree()->topLevelItem(Tree()->topLevelItemCount() - 1);
  ASSERT_EQ(users->text(0), "User");
  users->setExpanded(true);
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(users->child(0)).center());
  EXPECT_TRUE(Picked.empty());
  EXPECT_EQ(Frame->Selector.GetProduct().Entry.Name, "IE2-512");
  EXPECT_EQ(Frame->ComboBoxProduct->Text(), "IE2-512");
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_NE(Sys.Messages[0].find("„Aaa eigener Encoder“ konnten nicht gelesen werden"), std::string::npos)
    << Sys.Messages[0];
  EXPECT_NE(Sys.Messages[0].find("ProductData"), std::string::npos) << Sys.Messages[0];
}

// A host that cannot take the picked product (the values of a motor it draws on are unreadable)
// takes nothing of it: the frame shows the product chosen before again, not the refused one.
TEST_F(ProductFrames, AProductTheHostCannotTakeIsNotShownAsChosen)
{
  MakeFrame();
  Frame->Setup(1, CatalogueId("IEH2-2048 L"), [this](const CProduct& p) {
    Picked.push_back(p);
    throw EProductDataError(p.Entry.Name, "unreadable");
  }, nullptr);
  Frame->ComboBoxProduct->showPopup();
  QTreeWidgetItem* group = Tree()->topLevelItem(2);  // IE2
  ASSERT_EQ(group->text(0), "IE2");
  group->setExpanded(true);
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(group->child(1)).center());
  ASSERT_EQ(Picked.size(), 1u);
  EXPECT_EQ(Picked[0].Entry.Name, "IE2-512");
  EXPECT_EQ(Frame->Selector.GetProduct().Entry.Name, "IEH2-2048 L");
  EXPECT_EQ(Frame->ComboBoxProduct->Text(), "IEH2-2048 L");
  EXPECT_TRUE(Frame->LabelParameter->text().endsWith(": 2048 Imp/U")) << Frame->LabelParameter->text().toStdString();
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_NE(Sys.Messages[0].find("unreadable"), std::string::npos) << Sys.Messages[0];
}

TEST_F(ProductFrames, DataSheetsOpenOnlyAsWebPages)
{
  struct
  {
    const char* Link;
    bool Web;
  } cases[] = {
    {"https://media.tervani.de/documents/datasheets/de/IE2.pdf", true},
    {"HTTP://example.com/a.pdf", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://example.com/a.pdf", false},
    {"https:///no-host.pdf", false},
    {"/home/user/sheet.pdf", false},
    {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFrameProductSelector::IsWebAddress(c.Link), c.Web) << c.Link;

  CUrlRecorder recorder;
  for (const char* scheme : {"http", "https", "file"})
    QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
  MakeFrame();
  Setup(1, CatalogueId("IE2-256"));
  Frame->LinkLabelDataSheetClick();
  ASSERT_EQ(recorder.Opened.size(), 1u);
  EXPECT_EQ(recorder.Opened[0].toString().toStdString(), Frame->Selector.GetDataSheetLink());

  // A user product has no data sheet: no link, nothing opened.
  ASSERT_TRUE(db->SaveUserProduct(0, "Eigener", 3, 31, {{23, 10.0}, {56, 1.0}}));
  Frame->LinkLabelProductSelectionLinkClick();
  Frame->SelectProduct(db->GetProductId("Eigener"));
  EXPECT_TRUE(Frame->LinkLabelDataSheet->isHidden());
  Frame->LinkLabelDataSheetClick();
  EXPECT_EQ(recorder.Opened.size(), 1u);
  for (const char* scheme : {"http", "https", "file"})
    QDesktopServices::unsetUrlHandler(scheme);

  // Without a browser on the machine the link says so, with the address, instead of nothing.
  Frame->SelectProduct(CatalogueId("IE2-256"));
  SetUrlOpener([](const QUrl&) { return false; });
  Frame->LinkLabelDataSheetClick();
  SetUrlOpener(nullptr);
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0], "Die Adresse konnte nicht geöffnet werden: Auf diesem Rechner ist kein Webbrowser eingerichtet.\n" +
                               Frame->Selector.GetDataSheetLink());
}

TEST_F(ProductFrames, AHandMadeProductIsStoredAndEditedAndBadValuesAreRefused)
{
  MakeFrame();
  Setup(1, 0);
  Picked.clear();
  Frame->LinkLabelManualSettingLinkClick();
  EXPECT_EQ(Frame->CardPanelProduct->currentWidget(), Frame->CardProductEditor);
  Editor()->ActionNewExecute();  // an empty product, not the chosen one's values
  ASSERT_EQ(Editor()->ValueListEditor1->rowCount(), 2);  // first type: lines and index direction

  Editor()->EditProductName->setText("Mein Encoder");
  EXPECT_FALSE(Editor()->IsCommitPending());  // values are still empty
  Value(0)->setText("1000");
  Value(1)->setText("Negativ");
  ASSERT_TRUE(Editor()->IsCommitPending());
  WaitForCommit();
  ASSERT_EQ(Picked.size(), 1u);
  EXPECT_EQ(Picked[0].Entry.Name, "Mein Encoder");
  EXPECT_EQ(Picked[0].Row.SubCategory, 31);
  const int id = db->GetProductId("Mein Encoder");
  ASSERT_LT(id, 0);
  std::vector<SProductValue> values;
  ASSERT_TRUE(db->GetProductData(id, values));
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].Value, 1000.0);
  EXPECT_EQ(values[1].Value, 0.0);

  // A line count must be whole: refused at once, named, the cell back at its value, nothing stored.
  const std::string stored = products_test::Snapshot(user);
  Value(0)->setText("1000.5");
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_NE(Sys.Messages[0].find(CProductEditor::FindDefinition(23)->Name + ": muss eine ganze Zahl sein"),
            std::string::npos)
    << Sys.Messages[0];
  EXPECT_EQ(Value(0)->text(), "1000");
  EXPECT_FALSE(Editor()->IsCommitPending());
  Value(0)->setText(".");
  ASSERT_EQ(Sys.Messages.size(), 2u);
  EXPECT_EQ(Value(0)->text(), "1000");
  EXPECT_EQ(products_test::Snapshot(user), stored);

  // A good edit is stored under the same product.
  Value(0)->setText("2048");
  WaitForCommit();
  ASSERT_EQ(Picked.size(), 2u);
  EXPECT_EQ(Picked[1].Row.Id, id);
  ASSERT_TRUE(db->GetProductData(id, values));
  EXPECT_EQ(values[0].Value, 2048.0);
  std::vector<products::SProduct> rows;
  db->GetUserProducts(3, 31, rows);
  EXPECT_EQ(rows.size(), 1u);

  // The name of another user product is refused with its message.
  ASSERT_TRUE(db->SaveUserProduct(0, "Fremd", 3, 31, {{23, 5.0}}));
  Editor()->EditProductName->setText("Fremd");
  ASSERT_TRUE(Editor()->IsCommitPending());
  WaitForCommit();
  EXPECT_EQ(Picked.size(), 2u);
  ASSERT_EQ(Sys.Messages.size(), 3u);
  EXPECT_EQ(Sys.Messages[2], "Produktname existiert bereits!");

  // Delete removes it from the user file and starts a new one.
  Editor()->EditProductName->setText("Mein Encoder");
  Editor()->TimerSetProduct->stop();
  Editor()->ActionDeleteExecute();
  EXPECT_EQ(db->GetProductId("Mein Encoder"), 0);
  EXPECT_TRUE(Editor()->EditProductName->text().isEmpty());
  EXPECT_EQ(Value(0)->text(), "");
  Editor()->EditProductName->setText("Gibt es nicht");
  Editor()->TimerSetProduct->stop();
  Editor()->ActionDeleteExecute();
  ASSERT_EQ(Sys.Messages.size(), 4u);
  EXPECT_EQ(Sys.Messages[3], "Fehler beim Löschen von Gibt es nicht aus Datenbank!");

  // An export that writes nothing says so: no such product, then a folder that is missing.
  Editor()->ActionExportAccept(QString::fromStdString((dir / "gone.xml").string()));
  ASSERT_EQ(Sys.Messages.size(), 5u);
  EXPECT_EQ(Sys.Messages[4], "Das Produkt „Gibt es nicht“ konnte nicht nach „" + (dir / "gone.xml").string() +
                                 "“ exportiert werden.");
  EXPECT_FALSE(fs::exists(dir / "gone.xml"));
  Editor()->EditProductName->setText("Fremd");
  Editor()->TimerSetProduct->stop();
  Editor()->ActionExportAccept(QString::fromStdString((dir / "missing" / "Fremd.xml").string()));
  EXPECT_EQ(Sys.Messages.size(), 6u);
  Editor()->ActionExportAccept(QString::fromStdString((dir / "Fremd.xml").string()));
  EXPECT_EQ(Sys.Messages.size(), 6u);
  EXPECT_TRUE(fs::exists(dir / "Fremd.xml"));
}

// "... manuell einstellen" starts from the chosen product's values; a product begun but not
// complete is not taken over, and the page says what is missing; a name that cannot name the
// product (it is also its export file's name) is refused where it is typed.
TEST_F(ProductFrames, AHandMadeProductStartsFromTheChosenOneAndSaysWhatItStillLacks)
{
  MakeFrame();
  Setup(1, CatalogueId("IEH2-2048 L"));
  Picked.clear();
  Frame->LinkLabelManualSettingLinkClick();
  ASSERT_GE(Editor()->ValueListEditor1->rowCount(), 1);
  EXPECT_EQ(Value(0)->text(), "2048");
  EXPECT_TRUE(Editor()->EditProductName->text().isEmpty());
  ASSERT_FALSE(Editor()->LabelMissing->isHidden());
  EXPECT_EQ(Editor()->LabelMissing->text(),
            QStringLiteral("Noch nicht übernommen: Es fehlen „Bezeichnung“. Ein eigenes Produkt wird erst mit seiner "
                           "Bezeichnung und allen Werten übernommen."));

  // "M/1" would be a path, not a name.
  Editor()->EditProductName->setText("M/1");
  EXPECT_FALSE(Editor()->IsCommitPending());
  EXPECT_EQ(Editor()->EditProductName->toolTip(), QStringLiteral("Das Zeichen „/“ ist in Namen nicht erlaubt."));
  Editor()->EditProductName->setText("M1");
  EXPECT_TRUE(Editor()->EditProductName->toolTip().isEmpty());
  EXPECT_TRUE(Editor()->LabelMissing->isHidden());
  WaitForCommit();
  ASSERT_EQ(Picked.size(), 1u);
  EXPECT_EQ(Picked[0].Entry.Name, "M1");
  double lines = 0;
  EXPECT_TRUE(Picked[0].GetParameterValue(23, lines));
  EXPECT_EQ(lines, 2048.0);

  // A new one with one value of several: nothing is taken over, and the hint names the rest.
  Editor()->ActionNewExecute();
  Editor()->EditProductName->setText("M2");
  Value(0)->setText("500");
  EXPECT_FALSE(Editor()->IsCommitPending());
  QTest::qWait(300);
  EXPECT_EQ(Picked.size(), 1u);
  ASSERT_FALSE(Editor()->LabelMissing->isHidden());
  const QString missing = Editor()->LabelMissing->text();
  EXPECT_FALSE(missing.contains(QStringLiteral("„Bezeichnung“"))) << missing.toStdString();
  EXPECT_TRUE(missing.contains(QString::fromStdString("„" + CProductEditor::FindDefinition(56)->Name + "“")))
    << missing.toStdString();
  EXPECT_TRUE(Sys.Messages.empty());
}

// Back from the editor the selection shows the product chosen before it was opened, not the
// list's first: the host hears of it again only when the editor's product replaced it; a product
// the editor still waited to take is not taken. Without a product chosen before, the first it is.
TEST_F(ProductFrames, LeavingTheEditorComesBackToTheProductChosenBefore)
{
  MakeFrame();
  Setup(1, CatalogueId("IEH2-2048 L"));
  const QString first = Tree()->topLevelItem(0)->child(0)->text(0);
  ASSERT_NE(first, "IEH2-2048 L") << "the test needs a product that is not the first";
  EXPECT_FALSE(Frame->CancelManualSetting()) << "no editor opened";

  Frame->LinkLabelManualSettingLinkClick();
  Editor()->EditProductName->setText("Zurueck 1");
  WaitForCommit();
  ASSERT_EQ(Picked.size(), 1u);
  EXPECT_EQ(Picked.back().Entry.Name, "Zurueck 1");
  EXPECT_TRUE(Frame->CancelManualSetting());
  EXPECT_EQ(Frame->CardPanelProduct->currentWidget(), Frame->CardProductSelector);
  EXPECT_EQ(Frame->ComboBoxProduct->Text(), "IEH2-2048 L");
  ASSERT_EQ(Picked.size(), 2u);
  EXPECT_EQ(Picked.back().Entry.Name, "IEH2-2048 L");
  EXPECT_FALSE(Frame->CancelManualSetting()) << "already back";

  // Nothing taken by the editor: back to the same product without a word to the host, and the
  // name typed last is not taken after the editor was left.
  Frame->LinkLabelManualSettingLinkClick();
  Editor()->EditProductName->setText("Zurueck 2");
  ASSERT_TRUE(Editor()->IsCommitPending());
  Frame->LinkLabelProductSelectionLinkClick();
  EXPECT_FALSE(Editor()->IsCommitPending());
  EXPECT_EQ(Frame->ComboBoxProduct->Text(), "IEH2-2048 L");
  EXPECT_EQ(Picked.size(), 2u);

  // A user product shown on the editor card from the start: the selection begins at the first.
  Frame->ShowProductData(Picked.front(), false);
  EXPECT_FALSE(Frame->CancelManualSetting());
  Frame->LinkLabelProductSelectionLinkClick();
  const QString firstNow = Tree()->topLevelItem(0)->child(0)->text(0);
  EXPECT_EQ(Frame->ComboBoxProduct->Text(), firstNow);
  ASSERT_EQ(Picked.size(), 3u);
  EXPECT_EQ(Picked.back().Entry.Name, firstNow.toStdString());
}

TEST_F(ProductFrames, TypingIntoAValueTakesDigitsAndOneSeparatorOnly)
{
  SProductCategory supply;
  supply.Category = products::ePcEncoder;
  supply.Types = {Type(31, 23, {38, 23})};  // the supply voltage is a number with decimals
  MakeFrame(supply);
  Setup(1, 0);
  Frame->LinkLabelManualSettingLinkClick();
  QTableWidget* list = Editor()->ValueListEditor1;
  list->setCurrentItem(Value(0));
  list->editItem(Value(0));
  auto* edit = list->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "-1a2.3.4e");
  EXPECT_EQ(edit->text(), "12.34");
  // A refused key is named where it was typed; the next good key closes the tip.
  EXPECT_EQ(edit->toolTip(), QStringLiteral("„e“ ist hier nicht erlaubt: Der Wert nimmt nur Ziffern und ein Dezimaltrennzeichen."));
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, "4");
  EXPECT_TRUE(edit->toolTip().isEmpty()) << edit->toolTip().toStdString();
  QTest::keyClick(edit, Qt::Key_Return);  // the list takes the text when the event loop runs
  EXPECT_TRUE(QTest::qWaitFor([&] { return Value(0)->text() == "12.34"; }, ks::test::kHangGuardMs));
  EXPECT_TRUE(Sys.Messages.empty());
}

TEST_F(ProductFrames, ImportOfAnotherCategoryIsTakenBackAndAUserProductShowsInTheEditor)
{
  ASSERT_TRUE(db->SaveUserProduct(0, "Motor von Hand", 1, 12, {{1, 24.0}}));
  const fs::path file = dir / "motor.xml";
  ASSERT_TRUE(db->ExportUserProduct("Motor von Hand", file.string()));
  ASSERT_TRUE(db->DeleteUserProduct("Motor von Hand"));
  MakeFrame();
  Setup(1, 0);
  const std::string before = products_test::Snapshot(user);
  Editor()->ActionImportAccept(QString::fromStdString(file.string()));
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0], "Importiertes Produkt passt nicht zur ausgewählten Produkt-Kategorie!");
  EXPECT_EQ(products_test::Snapshot(user), before);

  // A user encoder chosen in the tree is shown in the editor with its values.
  ASSERT_TRUE(db->SaveUserProduct(0, "Encoder von Hand", 3, 33, {{23, 4096.0}, {53, 12.0}, {54, 0.0}, {55, 3.0}}));
  Frame->LinkLabelProductSelectionLinkClick();
  Picked.clear();
  Frame->SelectProduct(db->GetProductId("Encoder von Hand"));
  EXPECT_TRUE(Picked.empty());  // selecting from the page tells nobody
  EXPECT_EQ(Editor()->EditProductName->text(), "Encoder von Hand");
  ASSERT_EQ(Editor()->ValueListEditor1->rowCount(), 4);
  EXPECT_EQ(Value(3)->text(), "SSI mit Gray-Code");
}

// An imported product whose values cannot be read back is not shown without them, where the
// user's next save would store it so: the editor says why and the product stays imported. One of
// another category is refused for its category first, as with readable values.
TEST_F(ProductFrames, AnImportWhoseValuesCannotBeReadBackIsNotShownWithoutThem)
{
  struct SCase
  {
    const char* Name;
    int Main, Sub;
    const char* Text;    // the message's start
    const char* Reason;  // the database's, in it
  };
  const SCase cases[] = {
    {"Encoder von Hand", 3, 31, "Das Produkt wurde importiert, kann aber nicht angezeigt werden: ", "integer overflow"},
    {"Motor von Hand", 1, 12, "Importiertes Produkt passt nicht zur ausgewählten Produkt-Kategorie!", ""},
  };
  MakeFrame();
  Setup(1, 0);
  Frame->LinkLabelManualSettingLinkClick();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(db->SaveUserProduct(0, c.Name, c.Main, c.Sub, {{23, 4096.0}, {56, 1.0}}));
    const fs::path file = dir / (std::string(c.Name) + ".xml");
    ASSERT_TRUE(db->ExportUserProduct(c.Name, file.string()));
    ASSERT_TRUE(db->DeleteUserProduct(c.Name));
  }
  {
    // Values go in; every read of them fails.
    products::CSqliteDb userFile(user.string(), products::CSqliteDb::eOpen::ReadWrite);
    userFile.Exec("ALTER TABLE ProductData RENAME TO ProductDataRows");
    userFile.Exec("CREATE VIEW ProductData AS SELECT * FROM ProductDataRows WHERE abs(-9223372036854775807 - 1) > 0");
    userFile.Exec("CREATE TRIGGER ProductDataInsert INSTEAD OF INSERT ON ProductData BEGIN "
                  "INSERT INTO ProductDataRows VALUES (NEW.Products_Id, NEW.Parameters_Id, NEW.Value); END");
  }
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Sys.Messages.clear();
    Editor()->ActionImportAccept(QString::fromStdString((dir / (std::string(c.Name) + ".xml")).string()));
    ASSERT_EQ(Sys.Messages.size(), 1u);
    EXPECT_EQ(Sys.Messages[0].rfind(c.Text, 0), 0u) << Sys.Messages[0];
    EXPECT_NE(Sys.Messages[0].find(c.Reason), std::string::npos) << Sys.Messages[0];
    EXPECT_TRUE(Editor()->EditProductName->text().isEmpty());
  }
  EXPECT_NE(db->GetProductId("Encoder von Hand"), 0);
}

// "Löschen" asks nothing: it removes the product the editor shows, never another user product
// whose name was typed over it (a name the commit refused), nor one that is not shown at all.
TEST_F(ProductFrames, DeleteRemovesTheShownProductNotTheOneNamedInTheField)
{
  ASSERT_TRUE(db->SaveUserProduct(0, "Encoder von Hand", 3, 31, {{23, 4096.0}, {56, 1.0}}));
  ASSERT_TRUE(db->SaveUserProduct(0, "Fremd", 3, 31, {{23, 5.0}, {56, 0.0}}));
  MakeFrame();
  Setup(1, 0);
  Frame->LinkLabelManualSettingLinkClick();
  Frame->SelectProduct(db->GetProductId("Encoder von Hand"));
  ASSERT_EQ(Editor()->EditProductName->text(), "Encoder von Hand");
  Editor()->EditProductName->setText("Fremd");
  Editor()->TimerSetProduct->stop();
  Editor()->ActionDeleteExecute();
  EXPECT_NE(db->GetProductId("Fremd"), 0) << "another user product deleted";
  EXPECT_EQ(db->GetProductId("Encoder von Hand"), 0);
  EXPECT_TRUE(Editor()->EditProductName->text().isEmpty());

  // Nothing shown after "Neu": a typed name deletes nothing.
  Editor()->EditProductName->setText("Fremd");
  Editor()->TimerSetProduct->stop();
  Sys.Messages.clear();
  Editor()->ActionDeleteExecute();
  EXPECT_NE(db->GetProductId("Fremd"), 0);
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0], "Fehler beim Löschen von Fremd aus Datenbank!");
}

TEST_F(ProductFrames, DisplayOnlyModeShowsTheDrivesOwnData)
{
  MakeFrame();
  Setup(2, 0);
  EXPECT_EQ(Frame->CardPanelProduct->currentWidget(), Frame->CardProductEditor);
  EXPECT_TRUE(Frame->LinkLabelProductSelection->isHidden());
  EXPECT_TRUE(Editor()->StackPanelProductEditName->isHidden());
  EXPECT_EQ(Editor()->EditProductName->text(), "N/A");

  products::SProduct row;
  row.SubCategory = 33;
  SProductEntry entry;
  entry.Name = "Encoder des Antriebs";
  Frame->ShowProductData(CProduct(entry, row, {{23, 4096.0}, {53, 12.0}, {55, 2.0}}), true);
  EXPECT_FALSE(Editor()->ValueListEditor1->isEnabled());
  EXPECT_TRUE(Frame->LinkLabelProductSelection->isHidden());
  ASSERT_EQ(Editor()->ValueListEditor1->rowCount(), 3);
  EXPECT_EQ(Value(0)->text(), "4096");
  EXPECT_EQ(Value(2)->text(), "SSI");
  EXPECT_FALSE(Editor()->IsCommitPending());
  EXPECT_TRUE(Picked.empty());
}

TEST_F(ProductFrames, TheHeightFitOneLockAndReleasedAlsoWhenTheFrameGoes)
{
  MakeFrame();
  Setup(1, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Frame->IsHeightUpdatePending(); }, ks::test::kHangGuardMs));
  EXPECT_EQ(GetDrawingLocks(Content.get()), 0);
  EXPECT_TRUE(Content->updatesEnabled());
  Frame->UpdateHeight();
  Frame->UpdateHeight();
  EXPECT_EQ(GetDrawingLocks(Content.get()), 1);
  EXPECT_FALSE(Content->updatesEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Frame->IsHeightUpdatePending(); }, ks::test::kHangGuardMs));
  EXPECT_EQ(GetDrawingLocks(Content.get()), 0);
  EXPECT_TRUE(Content->updatesEnabled());

  Frame->UpdateHeight();
  delete Frame;
  Frame = nullptr;
  EXPECT_EQ(GetDrawingLocks(Content.get()), 0);
  EXPECT_TRUE(Content->updatesEnabled());

  // Without the overview around it the frame works all the same.
  TFrameProductSelector alone(nullptr, db.get(), Encoders());
  alone.Setup(1, CatalogueId("AES-4096"), nullptr, nullptr);
  EXPECT_EQ(alone.Selector.GetProduct().Entry.Name, "AES-4096");
}

}  // namespace

#include "test_ProductFrames.moc"
