/*
 * Makes notification items and keeps a reference to each in one process-wide manager.
 */
#include "Framework/Notifications/NotificationManager.h"

FSlateNotificationManager& FSlateNotificationManager::Get()
{
	static FSlateNotificationManager Manager;
	return Manager;
}

TSharedPtr<SNotificationItem> FSlateNotificationManager::AddNotification(const FNotificationInfo& Info)
{
	// The list is changed without a lock, hence the game thread rule.
	check(IsInGameThread());
	TSharedRef<SNotificationItem> Item = SNew(SNotificationItem);
	Item->SetInfo(Info);
	Notifications.Add(Item);
	return Item;
}
