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

	virtual void RegisterCommands() = 0;

protected:
	TCommands(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName)
		: FBindingContext(InContextName, InContextDesc, InContextParent, InStyleSetName)
	{
	}

	static inline TWeakPtr<CommandContextType> Instance;
};

// Makes command CommandId of the command set whose RegisterCommands this is written in; the label and
// tooltip are texts of the file's LOCTEXT_NAMESPACE under the keys CommandId and CommandId_ToolTip.
#define UI_COMMAND(CommandId, FriendlyName, InDescription, CommandType, InDefaultChord, ...) \
	FUICommandInfo::MakeCommandInfo(this->AsShared(), CommandId, FName(TEXT(#CommandId)), LOCTEXT(#CommandId, FriendlyName), \
		LOCTEXT(#CommandId "_ToolTip", InDescription), FSlateIcon(this->GetStyleSetName(), FName(*(this->GetContextName().ToString() + TEXT("." #CommandId)))), \
		CommandType, InDefaultChord __VA_OPT__(,) __VA_ARGS__)
