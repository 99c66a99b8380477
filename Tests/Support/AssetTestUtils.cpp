/*
 * Builds, edits, saves and unloads assets for tests. MakeTestBlueprint puts an asset in its own
 * package, the node helpers fill its graphs, SaveTestAsset writes the package to disk, and
 * UnloadTestPackage takes it out of the way so that the next load reads the file. Saving has to
 * come before unloading, because unloading marks the objects in the package as garbage.
 */
#include "AssetTestUtils.h"
#include "AnimGraphNode_Base.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Editor.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "EdGraph/EdGraphNode.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectHash.h"

UBlueprint* MakeTestBlueprint(const TCHAR* LongPackageName, UClass* Parent, TSubclassOf<UBlueprint> BlueprintClass)
{
	UPackage* Package = CreatePackage(LongPackageName);
	// The asset takes the last part of the package name: "/Game/Tests/BP_A" holds BP_A, with the
	// object path "/Game/Tests/BP_A.BP_A".
	return FKismetEditorUtilities::CreateBlueprint(Parent, Package, FName(*FPackageName::GetShortName(LongPackageName)), BPTYPE_Normal, BlueprintClass,
		UBlueprintGeneratedClass::StaticClass());
}

void RemoveStartingEvents(UBlueprint* Blueprint)
{
	for (UEdGraph* Graph : Blueprint->UbergraphPages)
	{
		// Walks a copy, since DestroyNode takes the node out of Graph->Nodes and would change the
		// array under the loop.
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			if (Node->IsAutomaticallyPlacedGhostNode())
			{
				Node->DestroyNode();
			}
		}
	}
}

bool SaveTestAsset(UObject* Asset)
{
	UPackage* Package = Asset->GetOutermost();
	FSavePackageArgs Args;
	Args.TopLevelFlags = RF_Standalone;
	return UPackage::SavePackage(Package, Asset, *FPackageName::LongPackageNameToFilename(Package->GetName(), FPackageName::GetAssetPackageExtension()), Args);
}

void UnloadTestPackage(const TCHAR* LongPackageName)
{
	// A package that is not in memory needs no unloading, so the call then does nothing.
	if (UPackage* Package = FindPackage(nullptr, LongPackageName))
	{
		// Editors of its assets close first, as the editor closes them for a package it unloads: none is left open
		// on an object that is no longer an asset.
		UAssetEditorSubsystem* AssetEditors = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr;
		TArray<UObject*> Assets;
		// Without nested objects: assets sit directly in the package.
		GetObjectsWithOuter(Package, Assets, false);
		for (UObject* Asset : Assets)
		{
			if (AssetEditors && Asset->IsAsset())
			{
				AssetEditors->CloseAllEditorsForAsset(Asset);
			}
		}
		// The unique name lets the same package be unloaded repeatedly, even while an earlier
		// renamed copy is still in memory.
		Package->Rename(*MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(TEXT("/Temp/Unloaded"))).ToString(), nullptr, REN_NonTransactional);
		// What it held is gone as far as lookups go: no assets for the registry, nothing for object iterators.
		Package->SetFlags(RF_Transient);
		TArray<UObject*> Inner;
		// Nested objects are included this time, so graphs and their nodes are marked along with
		// the assets that own them.
		GetObjectsWithOuter(Package, Inner, true);
		for (UObject* Object : Inner)
		{
			Object->MarkAsGarbage();
		}
	}
}

FString ReadSavedPackageText(const TCHAR* LongPackageName)
{
	FString Text;
	// A file that cannot be read leaves Text empty.
	FFileHelper::LoadFileToString(Text, *FPackageName::LongPackageNameToFilename(LongPackageName, FPackageName::GetAssetPackageExtension()));
	return Text;
}

FEdGraphPinType MakeTestPinType(FName Category, FName SubCategory, UObject* SubCategoryObject, EPinContainerType Container)
{
	return FEdGraphPinType(Category, SubCategory, SubCategoryObject, Container, false, FEdGraphTerminalType());
}

UK2Node_FunctionResult* FindOrAddTestFunctionResult(UEdGraph* Function)
{
	UK2Node_FunctionEntry* Entry = FindTestNode<UK2Node_FunctionEntry>(Function);
	check(Entry);
	return FBlueprintEditorUtils::FindOrCreateFunctionResultNode(Entry);
}

void ShowTestAnimNodePin(UAnimGraphNode_Base* Node, FName PropertyName, bool bShow)
{
	FOptionalPinFromProperty* Entry =
		Node->ShowPinForProperties.FindByPredicate([PropertyName](const FOptionalPinFromProperty& Candidate) { return Candidate.PropertyName == PropertyName; });
	// The property must already have an entry among the node's optional pins; a wrong name stops
	// here.
	check(Entry);
	Entry->bShowPin = bShow;
	// The flag alone changes no pins; they follow it when the node is rebuilt.
	Node->ReconstructNode();
}

UEdGraphNode* AddEmptyTestNode(UEdGraph* Graph, UClass* NodeClass)
{
	// CreateNode is the graph's own (protected); outside code makes the node and adds it.
	UEdGraphNode* Node = NewObject<UEdGraphNode>(Graph, NodeClass, NAME_None, RF_Transactional);
	Graph->AddNode(Node, false, false);
	return Node;
}

UEdGraphNode* AddTestNode(UEdGraph* Graph, UClass* NodeClass, int32 X, int32 Y)
{
	UEdGraphNode* Node = AddEmptyTestNode(Graph, NodeClass);
	Node->NodePosX = X;
	Node->NodePosY = Y;
	// Position and GUID are set before the placement step, so a node's PostPlacedNewNode already
	// finds them.
	Node->CreateNewGuid();
	Node->PostPlacedNewNode();
	// As FGraphNodeCreator does: a node whose set-up made its pins keeps them.
	if (Node->Pins.IsEmpty())
	{
		Node->AllocateDefaultPins();
	}
	return Node;
}
