/*
 * Announces a change of the graph when the pin named by the called function's MD_DataTablePin
 * metadata gets a new default value or connection, after the base class has handled it; for other
 * pins this class adds no announcement.
 */
#include "K2Node_CallDataTableFunction.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_CallDataTableFunction, UK2Node_CallFunction, {})

void UK2Node_CallDataTableFunction::PinDefaultValueChanged(UEdGraphPin* Pin)
{
	Super::PinDefaultValueChanged(Pin);
	RefreshIfTablePin(Pin);
}

void UK2Node_CallDataTableFunction::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	RefreshIfTablePin(Pin);
}

void UK2Node_CallDataTableFunction::RefreshIfTablePin(const UEdGraphPin* Pin)
{
	const UFunction* Function = GetTargetFunction();
	if (Pin && Function && Pin->PinName.ToString() == Function->GetMetaData(FBlueprintMetadata::MD_DataTablePin))
	{
		GetGraph()->NotifyGraphChanged();
	}
}
