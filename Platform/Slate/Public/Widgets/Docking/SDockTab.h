#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"
#include "Widgets/SCompoundWidget.h"

class FTabManager;

/** The role a tab plays: an editor's own major tab, a panel inside it, or a nomad tab that lives anywhere. */
enum ETabRole : uint8 { MajorTab, PanelTab, NomadTab, DocumentTab, NumRoles };

enum class ETabActivationCause : uint8 { UserClickedOnTab, SetDirectly };

/**
 * A tab holding one content widget. Headless: its tab manager keeps it live until it is closed and tells
 * whether it is in the foreground.
 */
class SDockTab : public SCompoundWidget
{
	friend class FTabManager;
public:
	DECLARE_DELEGATE_OneParam(FOnTabClosedCallback, TSharedRef<SDockTab>);

	SLATE_BEGIN_ARGS(SDockTab) : _TabRole(ETabRole::PanelTab) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(ETabRole, TabRole)
		SLATE_ATTRIBUTE(FText, Label)
		SLATE_EVENT(FOnTabClosedCallback, OnTabClosed)
	SLATE_END_ARGS()

	SLATE_API void Construct(const FArguments& InArgs);

	ETabRole GetTabRole() const { return TabRole; }
	ETabRole GetVisualTabRole() const { return TabRole; }
	FText GetTabLabel() const { return TabLabel.Get(); }
	void SetLabel(const TAttribute<FText>& InTabLabel) { TabLabel = InTabLabel; }
	FTabId GetLayoutIdentifier() const { return LayoutIdentifier; }
	TSharedRef<SWidget> GetContent() const { return ChildSlot.GetWidget(); }
	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }

	/** True while the tab is the one shown in its tab well. */
	SLATE_API bool IsForeground() const;
	/** Brings the tab to the front of its tab well. */
	SLATE_API void ActivateInParent(ETabActivationCause InActivationCause);
	/** Closes the tab: its manager forgets it and OnTabClosed runs. */
	SLATE_API bool RequestCloseTab();
	TSharedPtr<FTabManager> GetTabManagerPtr() const { return MyTabManager.Pin(); }

	void SetTabManager(const TSharedPtr<FTabManager>& InTabManager) { MyTabManager = InTabManager; }

protected:
	/** Set by the tab manager that spawned the tab. */
	void SetLayoutIdentifier(const FTabId& TabId) { LayoutIdentifier = TabId; }

private:
	ETabRole TabRole = ETabRole::PanelTab;
	TAttribute<FText> TabLabel;
	FOnTabClosedCallback OnTabClosed;
	FTabId LayoutIdentifier;
	TWeakPtr<FTabManager> MyTabManager;
};
