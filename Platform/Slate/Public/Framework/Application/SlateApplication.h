#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWindow.h"

/**
 * The application that owns the top-level windows. Headless: it exists between Create and Shutdown (the
 * editor host creates it; command-line programs run without it), keeps the windows added to it, and takes the
 * most recently added window that is shown as the active one.
 */
class SLATE_API FSlateApplication
{
public:
	static void Create();
	static void Shutdown();
	static bool IsInitialized();
	/** The application; only valid while IsInitialized. */
	static FSlateApplication& Get();

	TSharedRef<SWindow> AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately = true);
	void RequestDestroyWindow(TSharedRef<SWindow> WindowToDestroy);

	/** The active top-level window: the last added one that is shown; null when none is. */
	TSharedPtr<SWindow> GetActiveTopLevelWindow() const;
	/** The window whose widget tree holds InWidget; null when no window holds it. */
	TSharedPtr<SWindow> FindWidgetWindow(TSharedRef<const SWidget> InWidget) const;

private:
	TArray<TSharedRef<SWindow>> Windows;
};
