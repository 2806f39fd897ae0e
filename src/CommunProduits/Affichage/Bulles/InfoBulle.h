#pragma once
// What a control is told of the hint about to be shown: its text (an empty text shows none), where and over
// which control. A control's hint event may change it.

#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

struct THintInfo {
  QString HintStr;
  QPoint HintPos;  // screen point
  QWidget* HintControl = nullptr;
};

// A control that chooses its hint itself at each request (its hint handlers) and hands it to the hint manager
// (QzHint): the manager leaves its tooltip requests to it.
class IHintControle {
 public:
  virtual ~IHintControle() = default;
};

using TOnHint = std::function<void(THintInfo& AMsg)>;
