/*
 * Specialises UK2Node_MakeContainer for arrays: the constructor sets the container type, and the
 * overrides supply the output pin's name and the title, tooltip and menu category that the editor
 * shows for the node.
 */
#include "K2Node_MakeArray.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_MakeArray, UK2Node_MakeContainer, {})

UK2Node_MakeArray::UK2Node_MakeArray()
{
	ContainerType = EPinContainerType::Array;
}

FName UK2Node_MakeArray::GetOutputPinName() const
{
	return TEXT("Array");
}

FText UK2Node_MakeArray::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Make Array"));
}

FText UK2Node_MakeArray::GetTooltipText() const
{
	return FText::FromString(TEXT("Create an array from a series of items."));
}

FText UK2Node_MakeArray::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Array"));
}
