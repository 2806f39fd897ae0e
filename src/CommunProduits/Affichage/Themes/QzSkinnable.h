#pragma once
// The skin binding of the skinned controls.
//
// A skinnable widget answers ISkinnable (found with dynamic_cast) by delegating it to a TQzCustomSkinnable member,
// its binding. Giving a skin to a binding hands it down the widget tree to every skinnable descendant, crossing
// the widgets that are not skinnable; a binding that has no skin yet takes the skin of its nearest skinned
// ancestor with Init or InitSiNecessaire (a control calls it when it gets a parent, or before its first paint).
//
//   class TQzPanneau : public QWidget, public ISkinnable {
//     ORQ_DELEGUER_SKINNABLE(FSkin)
//    private:
//     TQzCustomSkinnable FSkin{this};
//   };
//
// The skins belong to the skin manager and outlive the bindings. Main thread only.

#include "CommunProduits/Affichage/Themes/QzSkinData.h"

#include <QPointer>
#include <QWidget>
#include <functional>

// Called with the new skin when a binding receives one (never for none).
using TEventInitSkinData = std::function<void(TQzSkinData* AQzSkinData)>;

class ISkinnable {
 public:
  virtual ~ISkinnable() = default;
  virtual TQzSkinData* GetQzSkinData() const = 0;
  virtual void SetQzSkinData(TQzSkinData* ASkinData) = 0;
  virtual bool IsInitialized() const = 0;
  virtual TEventInitSkinData GetOnInitialiseSkinData() const = 0;
  virtual void SetOnInitialiseSkinData(TEventInitSkinData AEventInitSkinData) = 0;
  virtual bool GetUseSkinFont() const = 0;
  virtual void SetUseSkinFont(bool AUseSkinFont) = 0;
  // True: no skin any more, for the descendants too; false: this binding's skin only, nothing handed down.
  virtual void ResetSkinData(bool ATraiteControleFils) = 0;
};

class TQzCustomSkinnable final : public ISkinnable {
 public:
  explicit TQzCustomSkinnable(QWidget* AControl) : FControl(AControl) {}
  TQzCustomSkinnable(const TQzCustomSkinnable&) = delete;
  TQzCustomSkinnable& operator=(const TQzCustomSkinnable&) = delete;

  TQzSkinData* GetQzSkinData() const override { return FQzSkinData; }
  // Nothing for the current skin; else stores it, hands it down, then tells OnInitialiseSkinData (not for none).
  void SetQzSkinData(TQzSkinData* ASkinData) override;
  bool IsInitialized() const override { return FQzSkinData != nullptr; }
  TEventInitSkinData GetOnInitialiseSkinData() const override { return FOnInitialiseSkinData; }
  void SetOnInitialiseSkinData(TEventInitSkinData AEventInitSkinData) override {
    FOnInitialiseSkinData = std::move(AEventInitSkinData);
  }
  bool GetUseSkinFont() const override { return FUseSkinFont; }
  void SetUseSkinFont(bool AUseSkinFont) override { FUseSkinFont = AUseSkinFont; }
  void ResetSkinData(bool ATraiteControleFils) override;

  // Takes the skin of the nearest skinned ancestor; whether one was found.
  bool Init();
  void InitSiNecessaire() {
    if (!IsInitialized()) Init();
  }

 private:
  TQzSkinData* FQzSkinData = nullptr;
  TEventInitSkinData FOnInitialiseSkinData;
  bool FUseSkinFont = true;
  QWidget* FControl;
};

// The two walks of the hand-down.
class TOutilSkinnable {
 public:
  TOutilSkinnable() = delete;
  // Each child of AControl, in order: a skinnable child receives the skin (and carries it further itself);
  // the walk goes on into the children of the others.
  static void TransmettreSkinData(QWidget* AControl, TQzSkinData* ASkinData);
  // The skin of the nearest ancestor whose binding has one; false and none at the top.
  static bool ChercherSkinDataParent(const QWidget* AControl, TQzSkinData*& ASkinData);
};

// The eight methods of ISkinnable, delegated to the binding member ABinding.
#define ORQ_DELEGUER_SKINNABLE(ABinding)                                                                   \
 public:                                                                                                    \
  TQzSkinData* GetQzSkinData() const override { return ABinding.GetQzSkinData(); }                          \
  void SetQzSkinData(TQzSkinData* ASkinData) override { ABinding.SetQzSkinData(ASkinData); }                \
  bool IsInitialized() const override { return ABinding.IsInitialized(); }                                  \
  TEventInitSkinData GetOnInitialiseSkinData() const override { return ABinding.GetOnInitialiseSkinData(); } \
  void SetOnInitialiseSkinData(TEventInitSkinData AEvent) override {                                        \
    ABinding.SetOnInitialiseSkinData(std::move(AEvent));                                                    \
  }                                                                                                         \
  bool GetUseSkinFont() const override { return ABinding.GetUseSkinFont(); }                                \
  void SetUseSkinFont(bool AUseSkinFont) override { ABinding.SetUseSkinFont(AUseSkinFont); }                \
  void ResetSkinData(bool ATraiteControleFils) override { ABinding.ResetSkinData(ATraiteControleFils); }    \
                                                                                                            \
 private:
