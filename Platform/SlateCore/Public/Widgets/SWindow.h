#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/GenericWindow.h"
#include "Types/SlateVector2.h"
#include "Widgets/SCompoundWidget.h"

/** Whether the user or the content decides a window's size. */
enum class ESizingRule : uint8
{
	/** The window keeps the size it was given. */
	FixedSize,
	/** The window takes its content's size. */
	Autosized,
	/** The user can resize the window. */
	UserSized,
};

/**
 * A top-level window. Headless: it holds its content, its arguments, whether it is shown, the window it is a
 * native child of, its own native children, and the attention requests it received, in order.
 */
class SWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWindow)
		: _ClientSize(0.0f, 0.0f)
		, _SizingRule(ESizingRule::UserSized)
		, _SupportsMaximize(true)
		, _SupportsMinimize(true)
	{
	}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ATTRIBUTE(FText, Title)
		/** The size of the window's content area. */
		SLATE_ARGUMENT(UE::Slate::FDeprecateVector2DParameter, ClientSize)
		SLATE_ARGUMENT(ESizingRule, SizingRule)
		SLATE_ARGUMENT(bool, SupportsMaximize)
		SLATE_ARGUMENT(bool, SupportsMinimize)
	SLATE_END_ARGS()

	SLATECORE_API void Construct(const FArguments& InArgs);

	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	FText GetTitle() const { return Title.Get(); }
	void SetTitle(const FText& InTitle) { Title = InTitle; }
	FVector2D GetClientSizeInScreen() const { return ClientSize; }
	ESizingRule GetSizingRule() const { return SizingRule; }
	bool HasMaximizeBox() const { return bHasMaximizeButton; }
	bool HasMinimizeBox() const { return bHasMinimizeButton; }

	void ShowWindow() { bVisible = true; }
	void HideWindow() { bVisible = false; }
	bool IsVisible() const { return bVisible; }
	/** Asks the application to close the window (and its native children). */
	SLATECORE_API void RequestDestroyWindow();

	/** The window this one is a native child of; null for a top-level window. */
	TSharedPtr<SWindow> GetParentWindow() const { return ParentWindowPtr.Pin(); }
	const TArray<TSharedRef<SWindow>>& GetChildWindows() const { return ChildWindows; }
	/** Makes ChildWindow a native child of this window; the application calls it. */
	SLATECORE_API void AddChildWindow(const TSharedRef<SWindow>& ChildWindow);
	/** Forgets a native child that was closed; the application calls it. */
	void RemoveChildWindow(const TSharedRef<SWindow>& ChildWindow) { ChildWindows.Remove(ChildWindow); }

	/** Asks the user to look at the window. */
	SLATECORE_API void DrawAttention(const FWindowDrawAttentionParameters& Parameters) { AttentionRequests.Add(Parameters); }
	/** Headless record of DrawAttention calls. */
	const TArray<FWindowDrawAttentionParameters>& GetAttentionRequests() const { return AttentionRequests; }

	/** True when Widget is this window's content or lies inside it. */
	ORLIX_STANDIN_API bool ContainsWidget(const SWidget& Widget) const;

private:
	TAttribute<FText> Title;
	FVector2D ClientSize = FVector2D(0.0, 0.0);
	ESizingRule SizingRule = ESizingRule::UserSized;
	bool bHasMaximizeButton = true;
	bool bHasMinimizeButton = true;
	bool bVisible = false;
	TWeakPtr<SWindow> ParentWindowPtr;
	TArray<TSharedRef<SWindow>> ChildWindows;
	TArray<FWindowDrawAttentionParameters> AttentionRequests;
};
