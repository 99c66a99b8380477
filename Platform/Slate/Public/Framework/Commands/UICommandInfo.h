#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/InputChord.h"
#include "Textures/SlateIcon.h"

/** How a command shows in menus and toolbars. */
enum class EUserInterfaceActionType : uint8 { None, Button, ToggleButton, RadioButton, Check, CollapsedButton };

/** A named group of commands (a command set), with its description, parent context and style set. */
class FBindingContext : public TSharedFromThis<FBindingContext>
{
public:
	FBindingContext(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName)
		: ContextName(InContextName), ContextParent(InContextParent), ContextDesc(InContextDesc), StyleSetName(InStyleSetName)
	{
	}
	virtual ~FBindingContext() = default;

	FName GetContextName() const { return ContextName; }
	FName GetContextParent() const { return ContextParent; }
	const FText& GetContextDesc() const { return ContextDesc; }
	FName GetStyleSetName() const { return StyleSetName; }

private:
	FName ContextName;
	FName ContextParent;
	FText ContextDesc;
	FName StyleSetName;
};

/** One command: its name, label, tooltip, icon, kind and chords. Owned by its context's command set. */
class FUICommandInfo
{
public:
	SLATE_API FUICommandInfo(const FName InBindingContext) : BindingContext(InBindingContext) {}

	/** Makes the command of a command set and records it with the input binding manager. */
	SLATE_API static void MakeCommandInfo(const TSharedRef<FBindingContext>& InContext, TSharedPtr<FUICommandInfo>& OutCommand, const FName InCommandName,
		const FText& InCommandLabel, const FText& InCommandDesc, const FSlateIcon& InIcon, const EUserInterfaceActionType InUserInterfaceType,
		const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord = FInputChord(), FName InBundle = NAME_None);

	FName GetCommandName() const { return CommandName; }
	FName GetBindingContext() const { return BindingContext; }
	const FText& GetLabel() const { return Label; }
	const FText& GetDescription() const { return Description; }
	const FSlateIcon& GetIcon() const { return Icon; }
	EUserInterfaceActionType GetUserInterfaceType() const { return UserInterfaceType; }
	const FInputChord& GetDefaultChord(const EMultipleKeyBindingIndex InChordIndex) const
	{
		return DefaultChords[static_cast<int32>(InChordIndex)];
	}
	TSharedRef<const FInputChord> GetActiveChord(const EMultipleKeyBindingIndex InChordIndex) const
	{
		return ActiveChords[static_cast<int32>(InChordIndex)];
	}
	/** The first active chord that is valid, else the primary one. */
	SLATE_API TSharedRef<const FInputChord> GetFirstValidChord() const;
	SLATE_API bool HasActiveChord(const FInputChord InChord) const;

private:
	FName CommandName;
	FName BindingContext;
	FText Label;
	FText Description;
	FSlateIcon Icon;
	EUserInterfaceActionType UserInterfaceType = EUserInterfaceActionType::Button;
	FInputChord DefaultChords[2];
	TSharedRef<FInputChord> ActiveChords[2] = {MakeShared<FInputChord>(), MakeShared<FInputChord>()};
};
