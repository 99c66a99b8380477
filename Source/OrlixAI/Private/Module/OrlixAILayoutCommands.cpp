/*
 * Declares the plug-in's layout command set: a single button command, Format Graph, with
 * Control+Shift+L as its default chord and its icons taken from the plug-in's style set.
 */
#include "OrlixAILayoutCommands.h"
#include "OrlixAIStyle.h"

#define LOCTEXT_NAMESPACE "OrlixAILayoutCommands"

FOrlixAILayoutCommands::FOrlixAILayoutCommands()
	: TCommands<FOrlixAILayoutCommands>(TEXT("OrlixAILayout"), NSLOCTEXT("OrlixAI", "OrlixAILayoutCommands", "OrlixAI Layout"), NAME_None,
		  FOrlixAIStyle::GetStyleSetName())
{
}

void FOrlixAILayoutCommands::RegisterCommands()
{
	UI_COMMAND(FormatGraph, "Format Graph", "Auto-layout the current Blueprint graph", EUserInterfaceActionType::Button,
		FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::L));
}

#undef LOCTEXT_NAMESPACE
