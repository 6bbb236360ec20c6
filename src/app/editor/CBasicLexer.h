#pragma once
// Highlighting and folding of the drive's BASIC: keywords, the teal keywords of the
// preprocessor and declarations, comments ("'", REM and "{ ... }" over lines), strings,
// numbers ("$" for hexadecimal), labels and symbols; FUNCTION blocks fold.

#include <Qsci/qscilexercustom.h>

class CBasicLexer : public QsciLexerCustom
{
  Q_OBJECT

public:
  enum EStyle { Default = 0, Keyword = 1, Comment = 2, String = 3, Symbol = 4, Declaration = 5, Number = 6, Label = 7 };

  explicit CBasicLexer(QObject* parent = nullptr);

  const char* language() const override { return "VX Basic"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  QColor defaultPaper(int style) const override;
  const char* keywords(int set) const override;
  const char* commentDelimiter() const { return "'"; }
  void styleText(int start, int end) override;

  // The 46 words of styles 1 and 5, in this order.
  static const QStringList& KeywordList();
  // What the memo offers after a point, in this order.
  static const QStringList& CompletionList();
  // The hints shown while the parameters of these calls are typed.
  static const QStringList& ParameterHints();
  // Whether the text at a position is part of a comment or string (styles it first).
  bool IsInCommentOrString(int position);
};
