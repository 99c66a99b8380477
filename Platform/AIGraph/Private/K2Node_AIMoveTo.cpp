#include "K2Node_AIMoveTo.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_AIMoveTo, UK2Node_BaseAsyncTask, {})

UK2Node_AIMoveTo::UK2Node_AIMoveTo()
{
	// Set for the class defaults too, so that node text leaves them out as the editor's does.
	ProxyFactoryFunctionName = TEXT("CreateMoveToProxyObject");
	ProxyFactoryClass = FindObject<UClass>(nullptr, TEXT("/Script/AIModule.AIBlueprintHelperLibrary"));
	ProxyClass = FindObject<UClass>(nullptr, TEXT("/Script/AIModule.AIAsyncTaskBlueprintProxy"));
}

FText UK2Node_AIMoveTo::GetTooltipText() const
{
	return FText::FromString(TEXT("Simple order for Pawn with AIController to move to a specific location.\n\n"
								  "Inherits bAllowStrafe setting from AIController.\n\n"
								  "Only performs strafe when Target Actor is provided."));
}

FText UK2Node_AIMoveTo::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("AI MoveTo"));
}

FText UK2Node_AIMoveTo::GetMenuCategory() const
{
	return FText::FromString(TEXT("AI"));
}
