#include "CBasicLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QSet>

namespace {

const QStringList kKeywords = {"AND", "DEF_CYC_VAR", "DEF_EVT_VAR", "DEF_TIM_VAR", "DELAY", "DI_EVT", "DO", "ELSE",
                               "ELSEIF", "EN_EVT", "END", "ENDF", "ENDIF", "ERROR", "EVENT", "EVT", "EXIT", "FOR",
                               "FUNCTION", "GETOBJ", "GOSUB", "GOTO", "IF", "LET", "LOAD", "LOOP", "NEXT", "NOT",
                               "OR", "REM", "RESET", "RET_EVT", "RETURN", "SAVE", "SETOBJ", "START_CYC", "START_TIM",
                               "STOP_CYC", "THEN", "TO", "UNTIL", "WHILE"};
const QStringList kDeclarations = {"#DEFINE", "#INCLUDE", "DIM", "VX"};
const QString kSymbols = QStringLiteral(" ,.()=-+*/%<>&|:~^");

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '#'; }

bool IsHexDigit(QChar c) { return c.isDigit() || (c.toUpper() >= 'A' && c.toUpper() <= 'F'); }

constexpr long kInBlockComment = 1;

}  // namespace

CBasicLexer::CBasicLexer(QObject* parent) : QsciLexerCustom(parent) {}

const QStringList& CBasicLexer::KeywordList()
{
  static const QStringList all = kKeywords + kDeclarations;
  return all;
}

QString CBasicLexer::description(int style) const
{
  switch (style) {
  case Default: return QStringLiteral("Default");
  case Keyword: return QStringLiteral("VX Basic");
  case Comment: return QStringLiteral("Simple Quote");
  case String: return QStringLiteral("Double Quote");
  case Symbol: return QStringLiteral("Symbols Delimiters");
  case Declaration: return QStringLiteral("Keywords");
  case Number: return QStringLiteral("Numbers");
  case Label: return QStringLiteral("Labels");
  default: return {};
  }
}

QColor CBasicLexer::defaultColor(int style) const
{
  switch (style) {
  case Keyword: return Qt::blue;
  case Comment: return QColor(0, 0x80, 0);
  case String: return QColor(0x80, 0, 0);
  case Symbol:
  case Declaration: return QColor(0, 0x80, 0x80);
  case Number: return QColor(0x80, 0, 0x80);
  case Label: return QColor(0x80, 0x40, 0);
  default: return Qt::black;
  }
}

QFont CBasicLexer::defaultFont(int style) const
{
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::Monospace);
  f.setPointSize(10);
  f.setBold(style == Declaration || style == Label || style == Number);
  f.setItalic(style == Comment);
  return f;
}

QColor CBasicLexer::defaultPaper(int) const { return Qt::white; }

const char* CBasicLexer::keywords(int) const { return nullptr; }

const QStringList& CBasicLexer::CompletionList()
{
  static const QStringList list = {"VX", "DEF_CYC_VAR", "DEF_EVT_VAR", "DEF_TIM_VAR", "DELAY", "DI_EVT", "ELSE", "ELSEIF",
                                   "EN_EVT", "END", "ENDF", "ENDIF", "EVENT", "EVT", "GETOBJ", "RET_EVT", "RETURN",
                                   "SAVE", "SETOBJ", "START_CYC", "START_TIM", "STOP_CYC"};
  return list;
}

const QStringList& CBasicLexer::ParameterHints()
{
  static const QStringList hints = {
    "ShowMessage(string Msg)",
    "MessageDlg(string Msg; TMsgDlgType DlgType; TMsgDlgButtons Buttons; LongInt: HelpCtx)"};
  return hints;
}

bool CBasicLexer::IsInCommentOrString(int position)
{
  QsciScintilla* sci = editor();
  if (!sci || position < 0)
    return false;
  sci->SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, static_cast<long>(position) + 1);
  const int style = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
  return style == Comment || style == String;
}

void CBasicLexer::styleText(int start, int end)
{
  QsciScintilla* sci = editor();
  if (!sci)
    return;
  // Whole lines, so that a comment or string never starts in the middle of a range.
  const int firstLine = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
  const int lastLine = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end));
  start = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, firstLine));
  static const QSet<QString> keywordSet(kKeywords.begin(), kKeywords.end());
  static const QSet<QString> declSet(kDeclarations.begin(), kDeclarations.end());

  int level = firstLine > 0 ? (static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, firstLine - 1)) &
                               QsciScintilla::SC_FOLDLEVELNUMBERMASK)
                            : QsciScintilla::SC_FOLDLEVELBASE;
  if (firstLine > 0 && (sci->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, firstLine - 1) & QsciScintilla::SC_FOLDLEVELHEADERFLAG))
    ++level;

  // Line state 1: the line ends inside a "{ ... }" comment.
  bool inBlockComment =
      firstLine > 0 && sci->SendScintilla(QsciScintilla::SCI_GETLINESTATE, firstLine - 1) == kInBlockComment;
  const int lineCount = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
  bool stateChanged = false;

  startStyling(start);
  // A line whose end state changed restyles the lines after it, past the range asked for.
  for (int line = firstLine; line <= lastLine || (stateChanged && line < lineCount); ++line) {
    // Styling counts bytes: work on the UTF-8 of the line.
    const QByteArray bytes = sci->text(line).toUtf8();
    const QString text = QString::fromUtf8(bytes);
    int i = 0;
    bool opensFunction = false, closesFunction = false;
    auto put = [&](int from, int to, int style) {
      const int len = QStringView(text).mid(from, to - from).toUtf8().size();
      if (len > 0)
        setStyling(len, style);
    };
    // A label: the first word of a line followed by ':'.
    if (!inBlockComment) {
      int k = 0;
      while (k < text.size() && (text[k] == ' ' || text[k] == '\t'))
        ++k;
      int w = k;
      while (w < text.size() && (text[w].isLetterOrNumber() || text[w] == '_'))
        ++w;
      if (k < text.size() && text[k] == ':') {
        // The dialect's jump label: a colon and a name at the start of a line.
        int e = k + 1;
        while (e < text.size() && (text[e].isLetterOrNumber() || text[e] == '_'))
          ++e;
        if (e > k + 1) {
          put(0, k, Default);
          put(k, e, Label);
          i = e;
        }
      } else if (w > k && w < text.size() && text[w] == ':' && !text[k].isDigit()) {
        put(0, k, Default);
        put(k, w + 1, Label);
        i = w + 1;
      }
    }
    bool firstWord = true;
    while (i < text.size()) {
      const QChar c = text[i];
      if (inBlockComment) {
        const qsizetype close = text.indexOf('}', i);
        const int j = close < 0 ? static_cast<int>(text.size()) : static_cast<int>(close) + 1;
        put(i, j, Comment);
        inBlockComment = close < 0;
        i = j;
      } else if (c == '{') {
        inBlockComment = true;
      } else if (c == '$' && i + 1 < text.size() && IsHexDigit(text[i + 1])) {
        int j = i + 1;
        while (j < text.size() && IsHexDigit(text[j]))
          ++j;
        put(i, j, Number);
        i = j;
      } else if (c == '\'') {
        put(i, text.size(), Comment);
        i = static_cast<int>(text.size());
      } else if (c == '"') {
        int j = i + 1;
        while (j < text.size() && text[j] != '"' && text[j] != '\n')
          ++j;
        if (j < text.size() && text[j] == '"')
          ++j;
        put(i, j, String);
        i = j;
      } else if (c.isDigit()) {
        int j = i;
        while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == '.'))
          ++j;
        put(i, j, Number);
        i = j;
      } else if (IsWordChar(c)) {
        int j = i;
        while (j < text.size() && IsWordChar(text[j]))
          ++j;
        const QString word = text.mid(i, j - i).toUpper();
        int style = Default;
        if (word == QLatin1String("REM")) {
          put(i, text.size(), Comment);
          i = static_cast<int>(text.size());
          continue;
        }
        if (keywordSet.contains(word))
          style = Keyword;
        else if (declSet.contains(word))
          style = Declaration;
        if (word == QLatin1String("FUNCTION")) {
          if (firstWord)
            opensFunction = true;
          else
            closesFunction = true;  // END FUNCTION
        }
        firstWord = false;
        put(i, j, style);
        i = j;
      } else {
        put(i, i + 1, kSymbols.contains(c) && c != ' ' ? Symbol : Default);
        i = i + 1;
      }
    }
    const int endState = inBlockComment ? kInBlockComment : 0;
    stateChanged = sci->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line) != endState;
    sci->SendScintilla(QsciScintilla::SCI_SETLINESTATE, line, endState);
    int flags = level;
    if (opensFunction) {
      flags |= QsciScintilla::SC_FOLDLEVELHEADERFLAG;
      sci->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, line, flags);
      ++level;
    } else {
      sci->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, line, flags);
      if (closesFunction && level > QsciScintilla::SC_FOLDLEVELBASE)
        --level;
    }
  }
}
