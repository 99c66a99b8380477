/*
 * Builds a node for fetching a data table row by name, with separate exec outputs for a row that
 * is found and one that is not. The row output has no fixed type: RefreshOutputPinType gives it
 * the row structure of the table picked on the node, or else the structure it is linked to, or
 * else a wildcard. That refresh runs after allocation, reconstruction, link changes and a change
 * of the picked table. EarlyValidation reports nodes that lack their pins or a table.
 */
#include "K2Node_GetDataTableRow.h"
#include "PinToolTips.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "Engine/DataTable.h"
#include "Kismet2/CompilerResultsLog.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"
#include "WildcardPinTypes.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetDataTableRow, UK2Node, {})

void UK2Node_GetDataTableRow::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	// The success path keeps the standard Then name and changes only its label, so a lookup by
	// PN_Then still finds it.
	UEdGraphPin* RowFound = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	RowFound->PinFriendlyName = FText::FromString(TEXT("Row Found"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("RowNotFound"));
	UEdGraphPin* Table = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Object, FindObject<UClass>(nullptr, TEXT("/Script/Engine.DataTable")), TEXT("DataTable"));
	SetPinToolTip(*Table, FText::FromString(TEXT("The DataTable you want to retreive a row from")));
	UEdGraphPin* RowName = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Name, TEXT("RowName"));
	SetPinToolTip(*RowName, FText::FromString(TEXT("The name of the row to retrieve from the DataTable")));
	UEdGraphPin* Result = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Wildcard, ResultPinName());
	Result->PinFriendlyName = FText::FromString(TEXT("Out Row"));
	SetPinToolTip(*Result, FText::FromString(TEXT("The returned TableRow, if found")));
	// Comes last because it looks up the table and result pins created above.
	RefreshOutputPinType();
}

void UK2Node_GetDataTableRow::SetPinToolTip(UEdGraphPin& MutatablePin, const FText& PinDescription) const
{
	UE::BlueprintGraph::SetDescribedPinToolTip(*this, MutatablePin, PinDescription);
}

UScriptStruct* UK2Node_GetDataTableRow::GetDataTableRowStructType() const
{
	const UEdGraphPin* TablePin = GetDataTablePin();
	// Once the table pin is linked, the default no longer says which table will be used, so it is
	// ignored and no row structure is reported.
	const UObject* Table = TablePin && TablePin->LinkedTo.IsEmpty() ? TablePin->DefaultObject.Get() : nullptr;
	// The property is found by name through reflection, so an object without a RowStruct property
	// yields null.
	const FObjectPropertyBase* RowStruct = Table ? CastField<FObjectPropertyBase>(Table->GetClass()->FindPropertyByName(TEXT("RowStruct"))) : nullptr;
	return RowStruct ? Cast<UScriptStruct>(RowStruct->GetObjectPropertyValue_InContainer(Table)) : nullptr;
}

void UK2Node_GetDataTableRow::RefreshOutputPinType()
{
	UEdGraphPin* Result = GetResultPin();
	if (!Result)
	{
		return;
	}
	FEdGraphPinType Type;
	// A picked table decides the type even when the result is already linked to a pin of another
	// type.
	if (UScriptStruct* RowStruct = GetDataTableRowStructType())
	{
		Type.PinCategory = UEdGraphSchema_K2::PC_Struct;
		Type.PinSubCategoryObject = RowStruct;
	}
	else if (!UE::BlueprintGraph::FindFirstLinkedType({Result}, Type) || Type.PinCategory != UEdGraphSchema_K2::PC_Struct)
	{
		// Reached when no linked type is found or the linked one is not a structure, for example
		// when Out Row is linked to an integer pin.
		Type = UE::BlueprintGraph::MakeWildcardPinType();
	}
	UE::BlueprintGraph::SetPinValueType(Result, Type);
}

void UK2Node_GetDataTableRow::PostReconstructNode()
{
	RefreshOutputPinType();
}

void UK2Node_GetDataTableRow::NotifyPinConnectionListChanged(UEdGraphPin* Pin)
{
	Super::NotifyPinConnectionListChanged(Pin);
	// Runs for every pin, since a link on the table hides the picked table and a link on the
	// result may supply the type.
	RefreshOutputPinType();
}

void UK2Node_GetDataTableRow::PinDefaultValueChanged(UEdGraphPin* Pin)
{
	if (Pin && Pin == GetDataTablePin())
	{
		RefreshOutputPinType();
	}
}

FText UK2Node_GetDataTableRow::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UEdGraphPin* TablePin = GetDataTablePin();
	const UObject* Table = TablePin && TablePin->LinkedTo.IsEmpty() ? TablePin->DefaultObject.Get() : nullptr;
	// A table named Items gives "Get Data Table Row Items"; a menu entry, an empty table pin or a
	// linked one gives the plain title.
	if (TitleType == ENodeTitleType::MenuTitle || !Table)
	{
		return FText::FromString(TEXT("Get Data Table Row"));
	}
	return FText::FromString(TEXT("Get Data Table Row ") + Table->GetName());
}

FText UK2Node_GetDataTableRow::GetTooltipText() const
{
	return FText::FromString(TEXT("Attempts to retrieve a TableRow from a DataTable via it's RowName"));
}

FText UK2Node_GetDataTableRow::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities"));
}

void UK2Node_GetDataTableRow::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

void UK2Node_GetDataTableRow::EarlyValidation(FCompilerResultsLog& MessageLog) const
{
	Super::EarlyValidation(MessageLog);
	// Checked of every such node, whether anything runs it or not.
	const UEdGraphPin* DataTablePin = GetDataTablePin();
	// The pins are tested first because the next condition dereferences the table pin. A linked
	// table is accepted without a look at its value; an unlinked pin must hold a UDataTable.
	if (!DataTablePin || !GetRowNamePin())
	{
		MessageLog.Error(TEXT("Missing pins in @@"), this);
	}
	else if (DataTablePin->LinkedTo.IsEmpty() && !Cast<UDataTable>(DataTablePin->DefaultObject))
	{
		MessageLog.Error(TEXT("No DataTable in @@"), this);
	}
}
