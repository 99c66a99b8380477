#pragma once

#include "EdGraph/EdGraphPin.h"
#include "EdGraphSchema_K2.h"

namespace UE::BlueprintGraph
{
	/**
	 * The type of the first typed pin wired to any of the pins, as a plain value (no container, reference or
	 * const); false when nothing typed is wired. The nodes whose wildcard pins follow their links start from it.
	 */
	inline bool FindFirstLinkedType(const TArray<UEdGraphPin*>& Pins, FEdGraphPinType& OutType)
	{
		for (const UEdGraphPin* Pin : Pins)
		{
			for (const UEdGraphPin* Linked : Pin ? Pin->LinkedTo : TArray<UEdGraphPin*>())
			{
				if (Linked && Linked->PinType.PinCategory != UEdGraphSchema_K2::PC_Wildcard)
				{
					OutType = Linked->PinType;
					OutType.ContainerType = EPinContainerType::None;
					OutType.PinValueType = FEdGraphTerminalType();
					OutType.bIsReference = false;
					OutType.bIsConst = false;
					return true;
				}
			}
		}
		return false;
	}

	/** A wildcard pin type, for nodes going back to "any type" once their last typed link is gone. */
	inline FEdGraphPinType MakeWildcardPinType()
	{
		FEdGraphPinType Type;
		Type.PinCategory = UEdGraphSchema_K2::PC_Wildcard;
		return Type;
	}

	/** Gives the pin the value type, keeping its container and reference flags; marks the node modified on a change. */
	inline void SetPinValueType(UEdGraphPin* Pin, const FEdGraphPinType& ValueType)
	{
		FEdGraphPinType Type = ValueType;
		Type.ContainerType = Pin->PinType.ContainerType;
		Type.PinValueType = Pin->PinType.PinValueType;
		Type.bIsReference = Pin->PinType.bIsReference;
		Type.bIsConst = Pin->PinType.bIsConst;
		if (Pin->PinType != Type)
		{
			Pin->GetOwningNode()->Modify();
			Pin->PinType = Type;
		}
	}
}
