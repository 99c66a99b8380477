#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/GenericWindow.h"
#include "Widgets/SCompoundWidget.h"

/**
 * A top-level window. Headless: it holds its content, whether it is shown, and the attention requests it
 * received, in order.
 */
class SLATECORE_API SWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWindow) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ATTRIBUTE(FText, Title)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	FText GetTitle() const { return Title.Get(); }

	void ShowWindow() { bVisible = true; }
	void HideWindow() { bVisible = false; }
	bool IsVisible() const { return bVisible; }

	/** Asks the user to look at the window. */
	void DrawAttention(const FWindowDrawAttentionParameters& Parameters) { AttentionRequests.Add(Parameters); }
	/** Headless record of DrawAttention calls. */
	const TArray<FWindowDrawAttentionParameters>& GetAttentionRequests() const { return AttentionRequests; }

	/** True when Widget is this window's content or lies inside it. */
	bool ContainsWidget(const SWidget& Widget) const;

private:
	TAttribute<FText> Title;
	bool bVisible = false;
	TArray<FWindowDrawAttentionParameters> AttentionRequests;
};
