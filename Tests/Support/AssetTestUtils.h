#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"
#include "Engine/Blueprint.h"
#include "UObject/Package.h"

class UK2Node_FunctionResult;

// Helpers for tests that build assets, save them with the stand-in's saver and load them back from the files.
// They need a project (FScopedTestProject) for "/Game/" names and the editor modules (LoadEditorModules).

// A new Blueprint of BlueprintClass (UBlueprint, UAnimBlueprint, UWidgetBlueprint, ...) deriving from Parent,
// alone in a new package of that name, made as the editor's factories make one.
UBlueprint* MakeTestBlueprint(const TCHAR* LongPackageName, UClass* Parent, TSubclassOf<UBlueprint> BlueprintClass = UBlueprint::StaticClass());

// Removes the disabled events the editor places in a new Blueprint for the user to start from: the editor refuses to
// paste a second copy of an event, so a test that pastes one of them into a new Blueprint clears the way first.
void RemoveStartingEvents(UBlueprint* Blueprint);

// Saves the asset's package to its file under the project; false on failure.
bool SaveTestAsset(UObject* Asset);

// Moves the in-memory package away (renamed under "/Temp/" and made transient, so its objects are no longer assets),
// so that the next load reads the file.
void UnloadTestPackage(const TCHAR* LongPackageName);

// Saves the asset, unloads its package and loads the asset back from the file; null when any step fails.
template <typename T>
T* SaveAndReload(T* Asset)
{
	UObject* Loaded = nullptr;
	if (Asset && SaveTestAsset(Asset))
	{
		const FString Path = Asset->GetPathName();
		UnloadTestPackage(*Asset->GetOutermost()->GetName());
		Loaded = StaticLoadObject(T::StaticClass(), nullptr, *Path);
	}
	return Loaded && Loaded->IsA(T::StaticClass()) ? static_cast<T*>(Loaded) : nullptr;
}

// The file text of a saved package.
FString ReadSavedPackageText(const TCHAR* LongPackageName);

// A pin or variable type: a category with what refines it, and a container.
FEdGraphPinType MakeTestPinType(FName Category, FName SubCategory = NAME_None, UObject* SubCategoryObject = nullptr,
	EPinContainerType Container = EPinContainerType::None);

// Adds a node of NodeClass to Graph without setting it up (no GUID, no pins yet), as UEdGraph::CreateNode does; the
// caller finishes it. For set-ups FGraphNodeCreator cannot express (pins made without the placement step).
UEdGraphNode* AddEmptyTestNode(UEdGraph* Graph, UClass* NodeClass);
template <typename T>
T* AddEmptyTestNode(UEdGraph* Graph)
{
	return static_cast<T*>(AddEmptyTestNode(Graph, T::StaticClass()));
}

// Makes a node of NodeClass in Graph as placing it in the editor does (GUID, placement step, pins).
UEdGraphNode* AddTestNode(UEdGraph* Graph, UClass* NodeClass, int32 X = 0, int32 Y = 0);
template <typename T>
T* AddTestNode(UEdGraph* Graph, int32 X = 0, int32 Y = 0)
{
	return static_cast<T*>(AddTestNode(Graph, T::StaticClass(), X, Y));
}

// Shows (or hides) an anim node's optional pin for its runtime node's member PropertyName, as the details panel's pin
// toggle does, and makes the node's pins again.
void ShowTestAnimNodePin(class UAnimGraphNode_Base* Node, FName PropertyName, bool bShow = true);

// The function graph's result node, or one made as the editor makes it when a function gets its first output: 256
// right of the entry, wired from the entry's execution output when that leads nowhere yet.
UK2Node_FunctionResult* FindOrAddTestFunctionResult(UEdGraph* Function);

// The first node of Graph of class T, or null.
template <typename T>
T* FindTestNode(const UEdGraph* Graph)
{
	TArray<T*> Nodes;
	Graph->GetNodesOfClass(Nodes);
	return Nodes.IsEmpty() ? nullptr : Nodes[0];
}
