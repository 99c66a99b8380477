#pragma once

#include "CoreMinimal.h"
#include "Application/SlateApplicationBase.h"
#include "Widgets/SWindow.h"

/**
 * The application that owns the windows. Headless: it exists between Create and Shutdown (the editor host
 * creates it; command-line programs run without it), keeps the top-level windows added to it and their native
 * child windows, takes the most recently added window that is shown as the active one, and on Tick ticks every
 * shown widget of its windows and of the dock tabs in front of their tab wells.
 */
class FSlateApplication : public FSlateApplicationBase
{
public:
	SLATE_API static void Create();
	SLATE_API static void Shutdown();
	static bool IsInitialized() { return CurrentApplication.IsValid(); }
	/** The application; only valid while IsInitialized. */
	static FSlateApplication& Get()
	{
		check(CurrentApplication.IsValid());
		return *CurrentApplication;
	}

	SLATE_API virtual TSharedRef<SWindow> AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately = true) override;
	/** Adds InSlateWindow as a native child of InParentWindow: it stays above its parent and closes with it. */
	SLATE_API TSharedRef<SWindow> AddWindowAsNativeChild(TSharedRef<SWindow> InSlateWindow, TSharedRef<SWindow> InParentWindow, const bool bShowImmediately = true);
	/** Closes the window and its native children. */
	SLATE_API void RequestDestroyWindow(TSharedRef<SWindow> WindowToDestroy) override;

	/** The active top-level window: the last added one that is shown; null when none is. */
	SLATE_API virtual TSharedPtr<SWindow> GetActiveTopLevelWindow() const override;
	/** The window whose widget tree holds InWidget; null when no window holds it. */
	SLATE_API virtual TSharedPtr<SWindow> FindWidgetWindow(TSharedRef<const SWidget> InWidget) const override;
	/** The open windows that have no parent window, in the order they were added. */
	SLATE_API TArray<TSharedRef<SWindow>> GetInteractiveTopLevelWindows() const;

	/** One frame: ticks every shown widget with the time since the previous frame. */
	SLATE_API void Tick();
	/** Headless: one frame of the given length, for hosts and tests that keep their own clock. */
	ORLIX_STANDIN_API void TickWithDeltaTime(const float InDeltaTime);

private:
	static SLATE_API TSharedPtr<FSlateApplication> CurrentApplication;

	/** Every open window, top-level and native child, in the order they were added. */
	TArray<TSharedRef<SWindow>> Windows;
	double CurrentTime = 0.0;
	double LastTickTime = -1.0;
};
