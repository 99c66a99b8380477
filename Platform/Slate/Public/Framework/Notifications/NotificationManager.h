#pragma once

#include "CoreMinimal.h"
#include "Widgets/Notifications/SNotificationList.h"

/**
 * The editor's toast notifications. Headless: every notification added is kept, in order, so that tests can
 * read what the user would have seen.
 */
class FSlateNotificationManager
{
public:
	SLATE_API static FSlateNotificationManager& Get();

	/** Adds a toast; the item lets the caller change its completion state. Never null here. */
	SLATE_API TSharedPtr<SNotificationItem> AddNotification(const FNotificationInfo& Info);

	/** Headless record of the toasts added, oldest first. */
	const TArray<TSharedRef<SNotificationItem>>& GetNotifications() const { return Notifications; }

private:
	TArray<TSharedRef<SNotificationItem>> Notifications;
};
