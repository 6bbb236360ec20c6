#pragma once
// The dialog "Verfügbare Homing-Methoden": the CiA 402 homing methods that the drive supports,
// in groups; picking a method writes the caller's number.

#include <QDialog>

#include <cstdint>

class IVX;
class QTreeWidget;
class QTreeWidgetItem;

class TFormHomingMethods final : public QDialog
{
  Q_OBJECT

public:
  TFormHomingMethods(QWidget* owner, IVX* controller, int32_t* method);

  // The method of a leaf, from the text in front of its colon; 0 for groups (also those the
  // drive emptied of their methods) and other texts.
  static int32_t MethodOfNode(const QTreeWidgetItem* node);
  static bool IsGroup(const QTreeWidgetItem* node);

  QTreeWidget* TreeViewMethod = nullptr;

private:
  static constexpr int kGroupRole = Qt::UserRole + 1;
  void TreeViewMethodChange();

  int32_t* Method;
};
