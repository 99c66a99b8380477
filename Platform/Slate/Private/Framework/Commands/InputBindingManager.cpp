/*
 * Keeps one process-wide map from context name to a command set and its commands.
 * FUICommandInfo::MakeCommandInfo fills it through CreateInputCommand; lookups find the context by
 * name and then scan its commands in order. An unknown context gives null, or leaves the output
 * array as it was.
 */
#include "Framework/Commands/InputBindingManager.h"

FInputBindingManager& FInputBindingManager::Get()
{
	static FInputBindingManager Manager;
	return Manager;
}

TSharedPtr<FBindingContext> FInputBindingManager::GetContextByName(const FName InContextName) const
{
	const FContextEntry* Entry = ContextMap.Find(InContextName);
	return Entry ? Entry->BindingContext : nullptr;
}

void FInputBindingManager::RemoveContextByName(const FName InContextName)
{
	// Releases the map's strong references. Commands and sets that are still held elsewhere live
	// on, but can no longer be found here.
	ContextMap.Remove(InContextName);
}

void FInputBindingManager::CreateInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InCommandInfo)
{
	FContextEntry& Entry = ContextMap.FindOrAdd(InBindingContext->GetContextName());
	Entry.BindingContext = InBindingContext;
	// Keeps command names unique within a context: a command made again replaces the old one and
	// moves to the end, so A, B and then A again leaves B, A.
	Entry.Commands.RemoveAll([&InCommandInfo](const TSharedPtr<FUICommandInfo>& Existing) {
		return Existing->GetCommandName() == InCommandInfo->GetCommandName();
	});
	Entry.Commands.Add(InCommandInfo);
}

TSharedPtr<FUICommandInfo> FInputBindingManager::FindCommandInContext(const FName InBindingContext, const FName CommandName) const
{
	const FContextEntry* Entry = ContextMap.Find(InBindingContext);
	if (!Entry)
	{
		return nullptr;
	}
	const TSharedPtr<FUICommandInfo>* Found = Entry->Commands.FindByPredicate([CommandName](const TSharedPtr<FUICommandInfo>& Command) {
		return Command->GetCommandName() == CommandName;
	});
	return Found ? *Found : nullptr;
}

const TSharedPtr<FUICommandInfo> FInputBindingManager::GetCommandInfoFromInputChord(
	const FName InBindingContext, const FInputChord& InChord, bool bCheckDefault) const
{
	const FContextEntry* Entry = ContextMap.Find(InBindingContext);
	// Commands without a shortcut hold invalid chords that compare equal to an empty InChord, so
	// without this test an empty chord would find one of them.
	if (!Entry || !InChord.IsValidChord())
	{
		return nullptr;
	}
	for (const TSharedPtr<FUICommandInfo>& Command : Entry->Commands)
	{
		// The flag selects one set of chords, never both: default chords when it is set, active
		// chords otherwise. If two commands share a chord, the one recorded first wins.
		const bool bDefaultMatches = bCheckDefault &&
			(Command->GetDefaultChord(EMultipleKeyBindingIndex::Primary) == InChord || Command->GetDefaultChord(EMultipleKeyBindingIndex::Secondary) == InChord);
		if (bDefaultMatches || (!bCheckDefault && Command->HasActiveChord(InChord)))
		{
			return Command;
		}
	}
	return nullptr;
}

void FInputBindingManager::GetCommandInfosFromContext(const FName InBindingContext, TArray<TSharedPtr<FUICommandInfo>>& OutCommandInfos) const
{
	if (const FContextEntry* Entry = ContextMap.Find(InBindingContext))
	{
		// Replaces the array's contents rather than appending to them.
		OutCommandInfos = Entry->Commands;
	}
}
