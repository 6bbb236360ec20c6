#pragma once
// The search of the terminal window's two lists with a match count and next/previous
// navigation. The window implements ISearchListView over its list views and plugs the provider
// of the active tab into its search box; observers hear 0 whenever the match state changed.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "CNotifier.h"

class CTerminal;

// A list as the providers see it.
class ISearchListView
{
public:
  virtual ~ISearchListView() = default;
  virtual int ItemCount() = 0;
  virtual int SelectedIndex() = 0;  // -1: none
  // Makes the item visible, clears the selection and selects the item.
  virtual void SelectItem(int index) = 0;
  virtual std::string ItemCaption(int index) = 0;
  virtual std::vector<std::string> ItemSubItems(int index) = 0;
  // The match mark kept in the item itself (list-view provider).
  virtual void SetMatchMark(int index, bool match) = 0;
  virtual bool HasMatchMark(int index) = 0;
};

class CSearchExtAdv : public CNotifier
{
public:
  // The colour of matching rows, RGB.
  static constexpr uint32_t kMatchColour = 0x0092CF;  // red 0, green 146, blue 207

  ~CSearchExtAdv() override = default;

  void Search(const std::string& text);
  void EndSearch();
  void ResetMatches();
  void MarkSearchPending() { SearchPending = true; }
  int GetMatchCount() const { return MatchCount; }
  bool IsSearching() const { return !SearchText.empty(); }
  // 1: Enter goes to the previous match.
  virtual int GetEnterDirection() { return 1; }
  virtual void NextMatch() = 0;
  virtual void PrevMatch() = 0;
  virtual bool HasNextMatch() = 0;
  virtual bool HasPrevMatch() = 0;
  // Whether the row is drawn in the match colour.
  virtual bool IsMatch(int index) = 0;
  // Called by the selection event of the view: the frame re-evaluates its actions.
  void SelectionChanged() { Notify(eNotifyActualValueChanged); }

protected:
  virtual void DoSearch(const std::string& text) = 0;
  virtual void ClearMatches() = 0;
  // Lower-cased needle found in the lower-cased haystack; never for an empty needle.
  bool Matches(const std::string& haystack) const;

  int MatchCount = 0;
  bool SearchPending = true;
  std::string SearchText;
};

// The Log tab: matches are marked in the items.
class CSearchExtAdvListView : public CSearchExtAdv
{
public:
  explicit CSearchExtAdvListView(ISearchListView* view);
  // A line the window added while a search runs is matched and counted.
  void CheckNewItem(int index);
  void NextMatch() override;
  void PrevMatch() override;
  bool HasNextMatch() override;
  bool HasPrevMatch() override;
  bool IsMatch(int index) override;
  // The text searched in one item: its caption and its sub-items as comma text.
  static std::string ItemText(const std::string& caption, const std::vector<std::string>& subItems);

protected:
  void DoSearch(const std::string& text) override;
  void ClearMatches() override;

private:
  void MatchItem(int index);
  ISearchListView* View;  // not owned; may be null
};

// The communication tab: matches are line indexes of the terminal's history.
class CSearchExtAdvTerminal : public CSearchExtAdv
{
public:
  CSearchExtAdvTerminal(ISearchListView* view, CTerminal* terminal);
  void NextMatch() override;
  void PrevMatch() override;
  bool HasNextMatch() override;
  bool HasPrevMatch() override;
  bool IsMatch(int index) override;

protected:
  void DoSearch(const std::string& text) override;
  void ClearMatches() override { MatchLines.clear(); }

private:
  ISearchListView* View;  // not owned
  CTerminal* Terminal;    // not owned
  std::vector<int> MatchLines;  // ascending
};

// Lower case of ASCII and of the Latin-1 letters in UTF-8 (Ä, Ö, Ü, ...).
std::string SearchLower(const std::string& text);
