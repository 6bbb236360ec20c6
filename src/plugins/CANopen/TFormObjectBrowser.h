#pragma once
// The object browser of one drive: the dictionary on three pages (Communication, Manufacturer,
// Device), the selected entry's data type and limits in the status bar, a search over all
// pages, the value editor, the download of pending values, refreshing the actual values in the
// background, and import and export of CiA 311 files. The rules live in CObjectBrowser.

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TFormDockable.h"
#include "eNotify.h"

class CObjDictn;
class CObjectBrowser;
class IDevice;
class INMT;
class IGUI;
class ISys;
class QAction;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeView;
class TFrameSearchExt;
class TObjectListModel;
struct SObjEntry;

class TFormObjectBrowser final : public TFormDockable
{
  Q_OBJECT
public:
  // A file dialog: (title, filter, proposed file name, save) -> the chosen file, empty when
  // cancelled. Tests put their own in place of the Qt dialogs.
  using TFileDialog = std::function<QString(const QString& title, const QString& filter, const QString& proposed, bool save)>;

  // device: the drive, for its port's protocol object; may be null.
  TFormObjectBrowser(QWidget* owner, INMT* nmt, CObjDictn* dictn, IGUI* gui, IDevice* device = nullptr);
  ~TFormObjectBrowser() override;

  // The drive's stored configuration when it exists and loads, else the firmware's
  // description, else, after asking, a file the user picks. True when the dictionary holds a
  // description afterwards.
  bool LoadDeviceDescription(const std::string& configFile, const std::string& firmware);

  // Rebuilds the pages, after loading file when it is not empty; false (pages unchanged) when
  // the file does not load.
  bool RebuildPages(const std::string& file);
  void StartBackgroundUpdate();
  void StopBackgroundUpdates();
  // Reads every value while the window waits; false after text 3010 was shown.
  bool RefreshValues();

  // The menu's import and export with the file the dialog gave.
  void FileOpen1Accept(const QString& file);
  void FileSaveAs1Accept(const QString& file);
  // Asks whether to keep the accepted description in the user's description folder under the
  // firmware's name, and copies it there: a plain file of at most a description's size.
  void OfferPermanentImport(const std::string& file);
  // The value editor for the selected row of view; then the row shows the staged value.
  void ActionNewValueExecute(QTreeView* view);
  void ActionDownloadExecute();

  QTreeView* PageView(int page) const;
  QTreeView* ResultView() const { return SearchResults; }
  TObjectListModel* PageModel(int page) const;
  CObjectBrowser* GetModel() const { return Model.get(); }
  bool IsConfigImported() const { return ConfigImported; }

  TFileDialog FileDialog;
  TFrameSearchExt* FrameSearchExt1;
  QTabWidget* PageControl1;
  QStackedWidget* Stack;
  QAction* ActionRefresh;
  QAction* ActionDownload;
  QAction* ActionHelp;
  QAction* FileSaveAs1;
  QAction* FileOpen1;
  QToolButton* ToolButtonMore;
  std::vector<QLabel*> StatusPanels;
  QLabel* StatusSimple;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  class CSearch;

  static void OnDictionaryNotify(void* context, eNotify event);
  QTreeView* AddListPage(const QString& name, TObjectListModel* model);
  void ShowStatus(QTreeView* view);
  void RefreshAllModels(bool clearValues);
  bool HasPendingValues();
  std::string ChooseDescription(const std::string& proposed);
  void ShowMessage(const std::string& text, unsigned type);
  void OpenFileAction();
  void SaveFileAction();
  void UpdateDownloadAction();

  CObjDictn* Dictn;  // not owned
  INMT* Nmt;         // not owned
  IGUI* Gui;         // not owned; may be null
  QString Caption;
  bool ConfigImported = false;
  bool PagesPending = true;
  bool ShowPending = true;
  bool DescriptionLoaded = false;
  bool AssigningDescription = false;
  bool Rebuilding = false;
  std::string DescriptionFile;
  std::string ImportFile;
  std::vector<TObjectListModel*> PageModels;  // children of this window
  TObjectListModel* ResultModel;
  QTreeView* SearchResults;
  std::unique_ptr<CSearch> Search;
  // Shared with the handlers that wait for the drive: the window may go during their wait.
  std::shared_ptr<CObjectBrowser> Model;
};
