#pragma once

#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphSchema_K2.h"

namespace UE::BlueprintGraph
{
	/** A pin's tool tip as the nodes that describe their own pins write it: "<type> <name>\n<description>". */
	inline void SetDescribedPinToolTip(const UEdGraphNode& Node, UEdGraphPin& Pin, const FText& Description)
	{
		Pin.PinToolTip = UEdGraphSchema_K2::TypeToText(Pin.PinType).ToString();
		if (const UEdGraphSchema_K2* Schema = Cast<const UEdGraphSchema_K2>(Node.GetSchema()))
		{
			Pin.PinToolTip += TEXT(" ") + Schema->GetPinDisplayName(&Pin).ToString();
		}
		Pin.PinToolTip += TEXT("\n") + Description.ToString();
	}
}
