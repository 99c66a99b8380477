#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandInfo.h"

/**
 * The editor's registry of command sets and their commands. It owns each registered command set (the
 * command set's own Get() only refers to it weakly) and finds a command by name or by chord.
 */
class FInputBindingManager
{
public:
	static SLATE_API FInputBindingManager& Get();

	SLATE_API TSharedPtr<FBindingContext> GetContextByName(const FName InContextName) const;
	/** Forgets the command set and its commands. */
	SLATE_API void RemoveContextByName(const FName InContextName);
	/** Records a command of a command set; registers the set on its first command. */
	SLATE_API void CreateInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InCommandInfo);
	SLATE_API TSharedPtr<FUICommandInfo> FindCommandInContext(const FName InBindingContext, const FName CommandName) const;
	/** The command of that context whose active chord (or, with bCheckDefault, default chord) is InChord. */
	SLATE_API const TSharedPtr<FUICommandInfo> GetCommandInfoFromInputChord(const FName InBindingContext, const FInputChord& InChord, bool bCheckDefault) const;
	SLATE_API void GetCommandInfosFromContext(const FName InBindingContext, TArray<TSharedPtr<FUICommandInfo>>& OutCommandInfos) const;

private:
	SLATE_API FInputBindingManager() = default;

	struct FContextEntry
	{
		TSharedPtr<FBindingContext> BindingContext;
		TArray<TSharedPtr<FUICommandInfo>> Commands;
	};
	TMap<FName, FContextEntry> ContextMap;
};
