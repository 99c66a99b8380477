#pragma once

#include "CoreMinimal.h"

class SWidget;
class SWindow;

/** The part of the application that widgets of this module reach: its windows. The Slate application implements it. */
class FSlateApplicationBase
{
public:
	virtual ~FSlateApplicationBase() = default;

	static bool IsInitialized() { return CurrentBaseApplication != nullptr; }
	static FSlateApplicationBase& Get()
	{
		check(CurrentBaseApplication);
		return *CurrentBaseApplication;
	}

	virtual TSharedRef<SWindow> AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately = true) = 0;
	virtual TSharedPtr<SWindow> FindWidgetWindow(TSharedRef<const SWidget> InWidget) const = 0;
	virtual TSharedPtr<SWindow> GetActiveTopLevelWindow() const = 0;
	virtual void RequestDestroyWindow(TSharedRef<SWindow> WindowToDestroy) = 0;

protected:
	static SLATECORE_API FSlateApplicationBase* CurrentBaseApplication;
};
