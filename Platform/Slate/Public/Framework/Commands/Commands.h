#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/UICommandInfo.h"

/**
 * Base of a command set: one instance per set, made by Register (which calls RegisterCommands) and
 * released by Unregister. The input binding manager owns the instance; Get() requires it registered.
 */
template <typename CommandContextType>
class TCommands : public FBindingContext
{
public:
	static void Register()
	{
		if (Instance.IsValid())
		{
			return;
		}
		TSharedRef<CommandContextType> NewInstance = MakeShareable(new CommandContextType());
		TSharedPtr<FBindingContext> Existing = FInputBindingManager::Get().GetContextByName(NewInstance->GetContextName());
		if (Existing.IsValid())
		{
			Instance = StaticCastSharedPtr<CommandContextType>(Existing);
			return;
		}
		Instance = NewInstance;
		NewInstance->RegisterCommands();
	}

	static void Unregister()
	{
		if (TSharedPtr<CommandContextType> Pinned = Instance.Pin())
		{
			FInputBindingManager::Get().RemoveContextByName(Pinned->GetContextName());
		}
		Instance.Reset();
	}

	static bool IsRegistered() { return Instance.IsValid(); }

	static CommandContextType& Get()
	{
		check(Instance.IsValid());
		return *Instance.Pin();
	}

protected:
	TCommands(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName)
		: FBindingContext(InContextName, InContextDesc, InContextParent, InStyleSetName)
	{
	}

	virtual void RegisterCommands() = 0;

	static inline TWeakPtr<CommandContextType> Instance;
};

/**
 * Makes command CommandName of the command set This; UI_COMMAND calls it from the set's RegisterCommands. The icon is
 * the set's style's brush "<context name>.<command name>" (DotCommandName is ".<command name>"). Headless texts have
 * no namespace or key, so the label and description are FriendlyName and InDescription as they are.
 */
SLATE_API void MakeUICommand_InternalUseOnly(FBindingContext* This, TSharedPtr<FUICommandInfo>& OutCommand, const TCHAR* InSubNamespace,
	const TCHAR* InCommandName, const TCHAR* InCommandNameUnderscoreTooltip, const ANSICHAR* DotCommandName, const TCHAR* FriendlyName,
	const TCHAR* InDescription, const EUserInterfaceActionType CommandType, const FInputChord& InDefaultChord,
	const FInputChord& InAlternateDefaultChord = FInputChord());

// Makes command CommandId of the command set whose RegisterCommands this is written in (the file defines LOCTEXT_NAMESPACE).
#define UI_COMMAND(CommandId, FriendlyName, InDescription, CommandType, InDefaultChord, ...) \
	MakeUICommand_InternalUseOnly(this, CommandId, TEXT(LOCTEXT_NAMESPACE), TEXT(#CommandId), TEXT(#CommandId) TEXT("_ToolTip"), "." #CommandId, \
		TEXT(FriendlyName), TEXT(InDescription), CommandType, InDefaultChord __VA_OPT__(,) __VA_ARGS__);
