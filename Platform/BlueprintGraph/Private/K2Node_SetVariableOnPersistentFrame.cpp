/*
 * Gives a Blueprint graph an exec-only node titled "Set on Persistent Frame": one exec input, one
 * exec output and no data pins, so the pins alone do not show what is set.
 */
#include "K2Node_SetVariableOnPersistentFrame.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_SetVariableOnPersistentFrame, UK2Node, {})

void UK2Node_SetVariableOnPersistentFrame::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
}

FText UK2Node_SetVariableOnPersistentFrame::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Set on Persistent Frame"));
}
