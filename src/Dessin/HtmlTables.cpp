#include "Dessin/HtmlTables.h"

#include "Dessin/HtmlDocument.h"

TTableManager::TTableManager(THtmlBlock* ATable) : Table(ATable) {}
TTableManager::~TTableManager() = default;

bool TTableManager::Measure(const TRect& AArea, QPoint& APos) {
  APos = QPoint(AArea.Left, AArea.Top);
  return false;
}

bool TTableManager::Draw(const TRect& AArea, QPoint& APos) {
  APos = QPoint(AArea.Left, AArea.Top);
  return false;
}

bool TTableManager::ContextChanged(const TRect& AArea) const {
  (void)AArea;
  return true;
}

void TTableManager::AdvanceBelow(QPoint& APos) const { (void)APos; }
