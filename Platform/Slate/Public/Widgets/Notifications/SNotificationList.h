#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

/** What a notification toast shows and how long it stays. */
struct FNotificationInfo
{
	explicit FNotificationInfo(const FText& InText) : Text(InText) {}

	FText Text;
	/** Seconds the toast stays before it fades out, when fire-and-forget. */
	float ExpireDuration = 5.0f;
	float FadeInDuration = 0.5f;
	float FadeOutDuration = 2.0f;
	/** The toast expires on its own; otherwise its owner ends it. */
	bool bFireAndForget = true;
	/** Show the success and fail icons for those completion states. */
	bool bUseSuccessFailIcons = true;
	bool bUseLargeFont = true;
	bool bUseThrobber = true;
};

/** One toast of the notification list. Headless: it keeps its info and completion state. */
class SNotificationItem : public SCompoundWidget
{
public:
	enum ECompletionState
	{
		CS_None,
		CS_Pending,
		CS_Success,
		CS_Fail,
	};

	SLATE_BEGIN_ARGS(SNotificationItem) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) {}

	virtual void SetText(const TAttribute<FText>& InText) { Info.Text = InText.Get(); }
	virtual void SetCompletionState(ECompletionState State) { CompletionState = State; }
	virtual ECompletionState GetCompletionState() const { return CompletionState; }
	virtual void ExpireAndFadeout() { bExpired = true; }

	/** The info it was added with (its text as last set). */
	const FNotificationInfo& GetInfo() const { return Info; }
	bool IsExpired() const { return bExpired; }
	void SetInfo(const FNotificationInfo& InInfo) { Info = InInfo; }

private:
	FNotificationInfo Info{FText::GetEmpty()};
	ECompletionState CompletionState = CS_None;
	bool bExpired = false;
};
