// orlix-build-content: builds the stand-in engine's "/Engine/" content and the sample project's assets with the
// editor's own operations (Blueprint creation, graph nodes, widget trees, state machines) and saves each asset with
// the stand-in's saver, so that the files are exactly what the editor reads back.

#include "CoreMinimal.h"
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_TransitionResult.h"
#include "AnimGraphNode_SequencePlayer.h"
#include "AnimGraphNode_StateResult.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimNotifies/AnimNotify.h"
#include "Animation/AnimSequence.h"
#include "Animation/BlendSpace.h"
#include "Factories/AnimMontageFactory.h"
#include "Factories/AnimSequenceFactory.h"
#include "Factories/BlendSpaceFactoryNew.h"
#include "UObject/UObjectIterator.h"
#include "AnimStateAliasNode.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/Skeleton.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "AnimationTransitionGraph.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Camera/CameraComponent.h"
#include "Components/Button.h"
#include "Components/CanvasPanel.h"
#include "Components/ProgressBar.h"
#include "Components/StaticMeshComponent.h"
#include "Components/TextBlock.h"
#include "Engine/SkeletalMesh.h"
#include "Components/VerticalBox.h"
#include "Engine/Texture2D.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/InheritableComponentHandler.h"
#include "UObject/Interface.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "GameFramework/SpringArmComponent.h"
#include "HAL/FileManager.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Event.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_Tunnel.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionAdd.h"
#include "Materials/MaterialExpressionConstant.h"
#include "Materials/MaterialExpressionConstant3Vector.h"
#include "Materials/MaterialExpressionFunctionInput.h"
#include "Materials/MaterialExpressionFunctionOutput.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Materials/MaterialFunction.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Math/Vector4.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
// The builder replaces the process's random source (see BuilderGuids below), an interface OpenSSL 3 keeps as deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
// OpenSSL names a type UI, which the engine's reflection keywords already use as a namespace.
#define UI UI_ST
#include <openssl/rand.h>
#include <openssl/sha.h>
#undef UI

namespace
{
	/** Where the assets of each mount are written. */
	struct FOutputFolders
	{
		// An empty folder means that mount was not asked for: main skips its builders and
		// BuildTextures skips its textures.
		FString EngineContent;
		// The Content folder inside the project folder, not the project folder itself;
		// ParseArguments appends it.
		FString ProjectContent;
	};
	// Filled by ParseArguments before anything is built, and read by FileFor, BuildTextures and
	// main.
	FOutputFolders Output;
	// Shared by Save, SetValue, Link and the material function builder. They count a problem and
	// carry on, and main turns a count above zero into exit code 1, so one run reports as many
	// problems as it can.
	int32 Failures = 0;

	// Turns a package name into a path by swapping the mount for its folder.
	// "/Game/Blueprints/BP_Door" becomes ProjectContent/Blueprints/BP_Door.uasset, and
	// "/Engine/EngineResources/DefaultTexture" becomes
	// EngineContent/EngineResources/DefaultTexture.uasset. RemoveFromStart both tests for the
	// prefix and strips it, so the engine branch already has the shortened name.
	FString FileFor(const FString& PackageName)
	{
		FString Relative = PackageName;
		if (Relative.RemoveFromStart(TEXT("/Engine/")))
		{
			return Output.EngineContent / Relative + FPackageName::GetAssetPackageExtension();
		}
		Relative.RemoveFromStart(TEXT("/Game/"));
		return Output.ProjectContent / Relative + FPackageName::GetAssetPackageExtension();
	}

	// Writes the asset's whole package to the file FileFor names. Call it after the last change to
	// the asset: what is changed later reaches the disk only through another Save, as happens to
	// SK_Hero and ABP_Hero.
	void Save(UObject* Asset)
	{
		UPackage* Package = Asset->GetOutermost();
		const FString Filename = FileFor(Package->GetName());
		// The true makes missing parent folders too, so an empty output folder is enough to start
		// from.
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Filename), true);
		FSavePackageArgs Args;
		// Matches the RF_Standalone that NewAsset and the factory calls put on their assets, which
		// marks them as objects to keep in the package in their own right.
		Args.TopLevelFlags = RF_Standalone;
		// A failure is counted and the build goes on, rather than stopping at the first.
		Args.Error = GLog;
		if (!UPackage::SavePackage(Package, Asset, *Filename, Args))
		{
			std::fprintf(stderr, "Could not save %s\n", TCHAR_TO_UTF8(*Package->GetName()));
			++Failures;
		}
	}

	// Deterministic GUIDs for the builder only: every random byte the process asks for (FGuid::NewGuid draws from
	// OpenSSL) comes from SHA-256 of the asset being built and a counter, so rebuilding writes the same files and an
	// asset's GUIDs change only when what is built before them in that asset changes. The editor keeps real random GUIDs.
	namespace BuilderGuids
	{
		// Used for random bytes drawn before the first asset sets a scope of its own.
		std::string Scope = "Startup";
		// Number of the next digest in the current scope. It goes up once per digest, so two draws
		// in one scope never hash the same input.
		uint64 Counter = 0;

		/** The GUIDs from here on derive from the package name. */
		void UseScope(const TCHAR* PackageName)
		{
			Scope = TCHAR_TO_UTF8(PackageName);
			// Starting again from 0 keeps a new scope independent of how many bytes the previous
			// one drew, so adding a node to one Blueprint leaves the GUIDs of the next scope as
			// they were.
			Counter = 0;
		}

		// Fills the buffer from successive SHA-256 digests of "Scope#Counter". A 16-byte request
		// right after the scope is set to /Game/Materials/M_Rock takes the first half of the
		// digest of "/Game/Materials/M_Rock#0", and the next request starts at "#1". A 40-byte
		// request would use two digests: 32 bytes of the first and 8 of the second.
		int Bytes(unsigned char* Buffer, int Num)
		{
			for (int Done = 0; Done < Num; Done += SHA256_DIGEST_LENGTH)
			{
				const std::string Input = Scope + "#" + std::to_string(Counter++);
				unsigned char Digest[SHA256_DIGEST_LENGTH];
				SHA256(reinterpret_cast<const unsigned char*>(Input.data()), Input.size(), Digest);
				// The last block is cut to what is still wanted, so a request that is not a
				// multiple of 32 bytes does not write past the caller's buffer.
				std::memcpy(Buffer + Done, Digest, static_cast<size_t>(FMath::Min(Num - Done, SHA256_DIGEST_LENGTH)));
			}
			// 1 is OpenSSL's success value; callers would treat 0 as a failed draw.
			return 1;
		}

		// Tells OpenSSL that the source is seeded and ready, so that it does not try to gather
		// entropy.
		int Status()
		{
			return 1;
		}

		// The slots are seed, bytes, cleanup, add, pseudorand and status. Seeding and adding
		// entropy stay null because the output must depend on the scope and counter alone, and
		// both byte slots share one function so that either way of asking gives the same sequence.
		// OpenSSL keeps the pointer rather than a copy, so the table has to live as long as the
		// process.
		const RAND_METHOD Method = {nullptr, Bytes, nullptr, nullptr, Bytes, Status};

		// Affects the whole process from this call on, so main calls it before the engine's
		// classes are set up and before any asset is made.
		void Install()
		{
			RAND_set_rand_method(&Method);
		}
	}

	// Makes an empty asset in a package of its own, named after the last part of the path:
	// "/Game/Materials/M_Rock" holds "M_Rock". Class may be given when the wanted class has no C++
	// type here, as for sound cues; it must be T or derive from T, since the result is cast
	// without a check.
	template <typename T>
	T* NewAsset(const TCHAR* PackageName, UClass* Class = T::StaticClass())
	{
		// Set before the package and object exist, so that a GUID drawn while they are constructed
		// already belongs to this asset.
		BuilderGuids::UseScope(PackageName);
		UPackage* Package = CreatePackage(PackageName);
		return static_cast<T*>(NewObject<UObject>(Package, Class, FName(*FPackageName::GetShortName(PackageName)), RF_Public | RF_Standalone | RF_Transactional));
	}

	// The Blueprint counterpart of NewAsset, going through the editor's own creation so that the
	// default graphs and events exist on return. Kind picks the Blueprint class (widget,
	// animation), and callers wanting that type cast the result; Type picks a normal Blueprint, a
	// macro library or an interface.
	UBlueprint* NewBlueprint(const TCHAR* PackageName, UClass* Parent, TSubclassOf<UBlueprint> Kind = UBlueprint::StaticClass(), EBlueprintType Type = BPTYPE_Normal)
	{
		BuilderGuids::UseScope(PackageName);
		UBlueprint* Blueprint = FKismetEditorUtilities::CreateBlueprint(Parent, CreatePackage(PackageName), FName(*FPackageName::GetShortName(PackageName)), Type, Kind,
			UBlueprintGeneratedClass::StaticClass());
		check(Blueprint);
		return Blueprint;
	}

	/** Sets a reflected property from its text form; C++ and catalogue properties alike. */
	void SetValue(UObject* Object, const TCHAR* Name, const TCHAR* Text)
	{
		// Looks the property up by name at run time, so a misspelt name shows up as a counted
		// failure when the builder runs and not as a compile error.
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		// Object is passed both as the container to write into and as the owner of the import;
		// text that cannot be parsed makes the call return null and is counted like a missing
		// property.
		if (!Property || !Property->ImportText_InContainer(Text, Object, Object, PPF_None, GLog))
		{
			std::fprintf(stderr, "Could not set %s.%s\n", TCHAR_TO_UTF8(*Object->GetName()), TCHAR_TO_UTF8(Name));
			++Failures;
		}
	}

	// Shortens the pin types the builders need. The false means not by reference, and the empty
	// terminal type is the value type that a map pin alone would use. A floating-point variable
	// needs both a category and a subcategory: PC_Real with PC_Double.
	FEdGraphPinType PinType(FName Category, FName SubCategory = NAME_None, UObject* SubCategoryObject = nullptr, EPinContainerType Container = EPinContainerType::None)
	{
		return FEdGraphPinType(Category, SubCategory, SubCategoryObject, Container, false, FEdGraphTerminalType());
	}

	/** Places a node as the editor's menus do; Setup fills in what its pins are made from. */
	template <typename T>
	T* Place(UEdGraph* Graph, int32 X, int32 Y, TFunctionRef<void(T&)> Setup = [](T&) {})
	{
		// The order matters: CreateNode makes the bare node (false leaves it unselected), Setup
		// gives it its function, variable or name, and Finalize then allocates the pins from that.
		// A node given its function or variable after Finalize would have been left without the
		// matching pins, and Link would not find them.
		FGraphNodeCreator<T> Creator(*Graph);
		T* Node = Creator.CreateNode(false);
		Node->NodePosX = X;
		Node->NodePosY = Y;
		Setup(*Node);
		Creator.Finalize();
		return Node;
	}

	// The entry that AddFunctionGraph made along with the graph. Exactly one is expected, so call
	// this after the graph has been added to its Blueprint.
	UK2Node_FunctionEntry* FunctionEntry(UEdGraph* Function)
	{
		TArray<UK2Node_FunctionEntry*> Entries;
		Function->GetNodesOfClass(Entries);
		check(Entries.Num() == 1);
		return Entries[0];
	}

	/** A result node for the function, at (X, 0) and not wired: the builder wires what it builds. */
	UK2Node_FunctionResult* AddFunctionResult(UK2Node_FunctionEntry* Entry, int32 X)
	{
		// The result takes the entry's function reference before its pins are made, so both ends
		// name the same function.
		return Place<UK2Node_FunctionResult>(Entry->GetGraph(), X, 0, [Entry](UK2Node_FunctionResult& Result) { Result.FunctionReference = Entry->FunctionReference; });
	}

	// Places a call to a native function. The class is looked up among those already registered,
	// by its full path such as "/Script/Engine.KismetMathLibrary", and a wrong class or function
	// name stops the builder here, as a call node without a function would have no pins to wire.
	UK2Node_CallFunction* Call(UEdGraph* Graph, const TCHAR* ClassPath, const TCHAR* Function, int32 X, int32 Y)
	{
		UClass* Owner = FindObject<UClass>(nullptr, ClassPath);
		UFunction* Target = Owner ? Owner->FindFunctionByName(FName(Function)) : nullptr;
		check(Target);
		return Place<UK2Node_CallFunction>(Graph, X, Y, [Target](UK2Node_CallFunction& Node) { Node.SetFromFunction(Target); });
	}

	// Places a getter or setter, by T, for a variable of the Blueprint that owns the graph. The
	// value pin takes its type from the property, so the variable has to be added to the Blueprint
	// first; the builders call AddMemberVariable before they place such nodes.
	template <typename T>
	T* Variable(UEdGraph* Graph, const TCHAR* Name, int32 X, int32 Y)
	{
		return Place<T>(Graph, X, Y, [Name](T& Node) { Node.VariableReference.SetSelfMember(FName(Name)); });
	}

	// Wires an output pin to an input pin, both found by their internal names and not by what the
	// editor displays. The direction is part of the lookup, so swapping From and To finds nothing.
	// A missing pin is reported with both node names and counted, and the graph is left without
	// that wire.
	void Link(UEdGraphNode* From, const TCHAR* FromPin, UEdGraphNode* To, const TCHAR* ToPin)
	{
		UEdGraphPin* Output = From->FindPin(FromPin, EGPD_Output);
		UEdGraphPin* Input = To->FindPin(ToPin, EGPD_Input);
		if (!Output || !Input)
		{
			std::fprintf(stderr, "No pins %s.%s -> %s.%s\n", TCHAR_TO_UTF8(*From->GetName()), TCHAR_TO_UTF8(FromPin), TCHAR_TO_UTF8(*To->GetName()), TCHAR_TO_UTF8(ToPin));
			++Failures;
			return;
		}
		// Wired as the editor wires a user's drag: both nodes hear of it, so that typed-by-link nodes take their types.
		Output->MakeLinkTo(Input);
		From->PinConnectionListChanged(Output);
		To->PinConnectionListChanged(Input);
	}

	/** The disabled default event of that function in a new Blueprint's event graph, now in use. */
	UK2Node_Event* UseDefaultEvent(UBlueprint* Blueprint, const TCHAR* FunctionName)
	{
		// A new Blueprint's event graph already holds its usual events in a disabled state.
		// Reusing that node avoids placing a second one for the same function; the match is on the
		// function's name, such as ReceiveBeginPlay, and not on the displayed title.
		for (UEdGraphNode* Node : FBlueprintEditorUtils::FindEventGraph(Blueprint)->Nodes)
		{
			UK2Node_Event* Event = Cast<UK2Node_Event>(Node);
			if (Event && Event->EventReference.GetMemberName() == FName(FunctionName))
			{
				// Enabling goes together with clearing the comment and its bubble, so that no note
				// meant for the unused event stays on a node that now runs.
				Event->SetEnabledState(ENodeEnabledState::Enabled);
				Event->NodeComment.Reset();
				Event->bCommentBubbleVisible = false;
				return Event;
			}
		}
		// Asking for an event the new Blueprint does not start with is a mistake in the builder,
		// so it stops here; the return satisfies the compiler.
		check(false);
		return nullptr;
	}

	// Finds a registered class by path for types this program has no header for. It stops on an
	// unknown path, so callers use the result without a test.
	UClass* CatalogueClass(const TCHAR* Path)
	{
		UClass* Class = FindObject<UClass>(nullptr, Path);
		check(Class);
		return Class;
	}

	// --- Engine content ----------------------------------------------------------------------------------------

	void BuildStandardMacros()
	{
		// Each macro's pins are declared in the tables below. Graphs refer to a macro and its pins
		// by name, so the names, with their spaces and spellings, are what other assets depend on.
		UBlueprint* Macros = NewBlueprint(TEXT("/Engine/EditorBlueprintResources/StandardMacros"), UObject::StaticClass(), UBlueprint::StaticClass(), BPTYPE_MacroLibrary);
		const FEdGraphPinType Exec = PinType(UEdGraphSchema_K2::PC_Exec);
		const FEdGraphPinType Int = PinType(UEdGraphSchema_K2::PC_Int);
		const FEdGraphPinType Bool = PinType(UEdGraphSchema_K2::PC_Boolean);
		// Wildcards let one macro serve any element type: the array and the element pins take
		// their type from what is wired to the macro's node.
		const FEdGraphPinType WildcardArray = PinType(UEdGraphSchema_K2::PC_Wildcard, NAME_None, nullptr, EPinContainerType::Array);
		const FEdGraphPinType Wildcard = PinType(UEdGraphSchema_K2::PC_Wildcard);
		const FEdGraphPinType Object = PinType(UEdGraphSchema_K2::PC_Object, NAME_None, UObject::StaticClass());

		// One row of a macro's pin table; Name points at a string literal, so nothing has to be
		// freed.
		struct FMacroPin
		{
			const TCHAR* Name;
			FEdGraphPinType Type;
		};
		// Makes a macro graph and gives it its signature. AddMacroGraph creates an entry and an
		// exit tunnel, and the loop fills both. Directions look reversed from inside: a macro's
		// inputs are output pins of the entry, and its outputs are input pins of the exit. For
		// ForLoop the entry gets Exec, FirstIndex and LastIndex, and the exit gets LoopBody, Index
		// and Completed.
		auto AddMacro = [&](const TCHAR* Name, std::initializer_list<FMacroPin> Inputs, std::initializer_list<FMacroPin> Outputs, const TCHAR* Category) {
			UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(Macros, FName(Name), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
			FBlueprintEditorUtils::AddMacroGraph(Macros, Graph, true, nullptr);
			for (UEdGraphNode* Node : Graph->Nodes)
			{
				// The cast result is used without a test because a freshly added macro graph holds
				// nothing but its two tunnels; add other nodes after this loop.
				UK2Node_Tunnel* Tunnel = Cast<UK2Node_Tunnel>(Node);
				for (const FMacroPin& Pin : Tunnel->bCanHaveOutputs ? Inputs : Outputs)
				{
					// The false asks for the name exactly as given and not for a variation made
					// unique. Pins appear in the order of the table.
					Tunnel->CreateUserDefinedPin(FName(Pin.Name), Pin.Type, Tunnel->bCanHaveOutputs ? EGPD_Output : EGPD_Input, false);
				}
				if (Tunnel->bCanHaveOutputs)
				{
					// The category belongs to the macro as a whole and is stored on the entry
					// tunnel, the one that can have outputs. The bar separates menu levels:
					// "Utilities|Array" is Array under Utilities.
					Tunnel->MetaData.Category = FText::FromString(Category);
				}
			}
		};
		AddMacro(TEXT("ForEachLoop"), {{TEXT("Exec"), Exec}, {TEXT("Array"), WildcardArray}},
			{{TEXT("LoopBody"), Exec}, {TEXT("Array Element"), Wildcard}, {TEXT("Array Index"), Int}, {TEXT("Completed"), Exec}}, TEXT("Utilities|Array"));
		AddMacro(TEXT("ForEachLoopWithBreak"), {{TEXT("Exec"), Exec}, {TEXT("Array"), WildcardArray}, {TEXT("Break"), Exec}},
			{{TEXT("LoopBody"), Exec}, {TEXT("Array Element"), Wildcard}, {TEXT("Array Index"), Int}, {TEXT("Completed"), Exec}}, TEXT("Utilities|Array"));
		AddMacro(TEXT("ForLoop"), {{TEXT("Exec"), Exec}, {TEXT("FirstIndex"), Int}, {TEXT("LastIndex"), Int}},
			{{TEXT("LoopBody"), Exec}, {TEXT("Index"), Int}, {TEXT("Completed"), Exec}}, TEXT("Utilities|FlowControl"));
		// The execution input is named differently from macro to macro (Exec, execute, Enter).
		// Leave the differences as they are, since wires in saved graphs are matched to pins by
		// name.
		AddMacro(TEXT("WhileLoop"), {{TEXT("execute"), Exec}, {TEXT("Condition"), Bool}}, {{TEXT("LoopBody"), Exec}, {TEXT("Completed"), Exec}}, TEXT("Utilities|FlowControl"));
		AddMacro(TEXT("DoOnce"), {{TEXT("execute"), Exec}, {TEXT("Reset"), Exec}, {TEXT("Start Closed"), Bool}}, {{TEXT("Completed"), Exec}}, TEXT("Utilities|FlowControl"));
		// FlipFlop's input has no name: the node shows a bare arrow.
		AddMacro(TEXT("FlipFlop"), {{TEXT(""), Exec}}, {{TEXT("A"), Exec}, {TEXT("B"), Exec}, {TEXT("IsA"), Bool}}, TEXT("Utilities|FlowControl"));
		AddMacro(TEXT("Gate"), {{TEXT("Enter"), Exec}, {TEXT("Open"), Exec}, {TEXT("Close"), Exec}, {TEXT("Toggle"), Exec}, {TEXT("Start Closed"), Bool}},
			{{TEXT("Exit"), Exec}}, TEXT("Utilities|FlowControl"));
		AddMacro(TEXT("IsValid"), {{TEXT("exec"), Exec}, {TEXT("InputObject"), Object}}, {{TEXT("Is Valid"), Exec}, {TEXT("Is Not Valid"), Exec}}, TEXT("Utilities"));
		AddMacro(TEXT("ForLoopWithBreak"), {{TEXT("Exec"), Exec}, {TEXT("FirstIndex"), Int}, {TEXT("LastIndex"), Int}, {TEXT("Break"), Exec}},
			{{TEXT("LoopBody"), Exec}, {TEXT("Index"), Int}, {TEXT("Completed"), Exec}}, TEXT("Utilities|FlowControl"));
		// Unlike the forward loops, the reverse loop names its outputs without spaces and gives the index first.
		AddMacro(TEXT("ReverseForEachLoop"), {{TEXT("Exec"), Exec}, {TEXT("Array"), WildcardArray}},
			{{TEXT("LoopBody"), Exec}, {TEXT("ArrayIndex"), Int}, {TEXT("ArrayElement"), Wildcard}, {TEXT("Completed"), Exec}}, TEXT("Utilities|Array"));
		AddMacro(TEXT("DoN"), {{TEXT("Enter"), Exec}, {TEXT("N"), Int}, {TEXT("Reset"), Exec}}, {{TEXT("Exit"), Exec}, {TEXT("Counter"), Int}}, TEXT("Utilities|FlowControl"));
		Save(Macros);

		// These two libraries are saved without macros of their own. Their parent class is what
		// sets them apart from StandardMacros: one is for actors, the other for actor components.
		Save(NewBlueprint(TEXT("/Engine/EditorBlueprintResources/ActorMacros"), AActor::StaticClass(), UBlueprint::StaticClass(), BPTYPE_MacroLibrary));
		Save(NewBlueprint(TEXT("/Engine/EditorBlueprintResources/ActorComponentMacros"), CatalogueClass(TEXT("/Script/Engine.ActorComponent")),
			UBlueprint::StaticClass(), BPTYPE_MacroLibrary));
	}

	void BuildEngineMaterials()
	{
		// A plain mid-grey surface: base colour 0.5 in each channel and roughness 0.5, from two
		// constants.
		UMaterial* Default = NewAsset<UMaterial>(TEXT("/Engine/EngineMaterials/DefaultMaterial"));
		UMaterialExpressionConstant3Vector* Grey = NewObject<UMaterialExpressionConstant3Vector>(Default, NAME_None, RF_Transactional);
		Grey->Constant = FLinearColor(0.5f, 0.5f, 0.5f);
		Grey->MaterialExpressionEditorX = -300;
		UMaterialExpressionConstant* Roughness = NewObject<UMaterialExpressionConstant>(Default, NAME_None, RF_Transactional);
		Roughness->R = 0.5f;
		Roughness->MaterialExpressionEditorX = -300;
		Roughness->MaterialExpressionEditorY = 150;
		// Creating an expression inside the material does not list it, so the list is filled by
		// hand and has to name what the inputs below are connected to.
		Default->Expressions = {Grey, Roughness};
		Default->BaseColor.Connect(0, Grey);
		Default->Roughness.Connect(0, Roughness);
		Save(Default);

		// Roughness = (2 / (Power + 2)) ^ 0.5
		UMaterialFunction* Function = NewAsset<UMaterialFunction>(TEXT("/Engine/Functions/Engine_MaterialFunctions01/Shading/PowerToRoughness"));
		Function->Description = TEXT("Converts a specular power to a roughness value.");
		Function->bExposeToLibrary = true;
		UMaterialExpressionFunctionInput* Power = NewObject<UMaterialExpressionFunctionInput>(Function, NAME_None, RF_Transactional);
		Power->InputName = TEXT("Power");
		Power->InputType = FunctionInput_Scalar;
		Power->MaterialExpressionEditorX = -600;
		// With ConstB as the second operand, since B is not wired. Traced through the function, a
		// Power of 6 gives 8 here, 2 / 8 = 0.25 after the division and 0.25 ^ 0.5 = 0.5 as the
		// roughness.
		UMaterialExpressionAdd* PlusTwo = NewObject<UMaterialExpressionAdd>(Function, NAME_None, RF_Transactional);
		PlusTwo->A.Connect(0, Power);
		PlusTwo->ConstB = 2.0f;
		PlusTwo->MaterialExpressionEditorX = -450;
		// Divide has no header here, so it is made from its catalogue class and handled through
		// the base type: constants by SetValue and inputs by index. Input 0 is the dividend, left
		// open so that ConstA (2.0) is used, and input 1 is the divisor.
		UMaterialExpression* Divide = NewObject<UMaterialExpression>(Function, CatalogueClass(TEXT("/Script/Engine.MaterialExpressionDivide")), NAME_None, RF_Transactional);
		SetValue(Divide, TEXT("ConstA"), TEXT("2.0"));
		Divide->GetInput(1)->Connect(0, PlusTwo);
		Divide->MaterialExpressionEditorX = -300;
		UMaterialExpression* Root = NewObject<UMaterialExpression>(Function, CatalogueClass(TEXT("/Script/Engine.MaterialExpressionPower")), NAME_None, RF_Transactional);
		// Input 0 of the power is its base. The exponent stays unwired and comes from
		// ConstExponent, 0.5, which makes this a square root.
		Root->GetInput(0)->Connect(0, Divide);
		SetValue(Root, TEXT("ConstExponent"), TEXT("0.5"));
		Root->MaterialExpressionEditorX = -150;
		UMaterialExpressionFunctionOutput* Result = NewObject<UMaterialExpressionFunctionOutput>(Function, NAME_None, RF_Transactional);
		Result->OutputName = TEXT("Roughness");
		Result->A.Connect(0, Root);
		Function->FunctionExpressions = {Power, PlusTwo, Divide, Root, Result};
		Save(Function);
	}

	/** An input of a material expression, by its property's name, fed from an output of another expression. */
	struct FWire
	{
		// The property's C++ name ("A", "Coordinates"), not the label on the node; Expression
		// reports a name that is not an input.
		const TCHAR* Input;
		UMaterialExpression* From;
		// Which output of From to read. The default 0 is the first one, and the wires in this
		// builder leave it at that.
		int32 OutputIndex = 0;
	};

	/**
	 * Builds one of the engine's material functions: its inputs in the order of their sort priority, its outputs in
	 * theirs, and the expressions between them laid out left to right in the order they are made.
	 */
	class FMaterialFunctionBuilder
	{
	public:
		// Making the asset also sets the GUID scope, so the Ids drawn by Input and Output are the
		// same on every rebuild. Finish one function before starting another asset, or the
		// remaining Ids would be drawn from the other asset's scope.
		FMaterialFunctionBuilder(const TCHAR* PackageName, const TCHAR* Description) : Function(NewAsset<UMaterialFunction>(PackageName))
		{
			Function->Description = Description;
			Function->bExposeToLibrary = true;
		}

		/** An input that every call must link. */
		UMaterialExpressionFunctionInput* Input(const TCHAR* Name, EFunctionInputType Type)
		{
			// Place here is the class's own template, which also lists and positions the
			// expression, not the graph-node Place above.
			UMaterialExpressionFunctionInput* NewInput = Place<UMaterialExpressionFunctionInput>(UMaterialExpressionFunctionInput::StaticClass());
			NewInput->InputName = Name;
			NewInput->InputType = Type;
			// The order of the calls is the order of the pins on a call node: the first input gets
			// 0, the next 1. Inserting an input in the middle renumbers the ones after it.
			NewInput->SortPriority = NumInputs++;
			// Material graphs that call the function match their links to inputs by this Id, so it
			// has to stay the same across rebuilds. It depends on how many GUIDs were drawn before
			// it in this function.
			NewInput->Id = FGuid::NewGuid();
			return NewInput;
		}

		/** An input a call may leave open: it then takes the preview, a value or what an expression gives. */
		UMaterialExpressionFunctionInput* OptionalInput(const TCHAR* Name, EFunctionInputType Type, const FVector4f& PreviewValue, UMaterialExpression* Preview = nullptr)
		{
			// Goes through Input, so optional and required inputs share one numbering.
			UMaterialExpressionFunctionInput* Optional = Input(Name, Type);
			Optional->PreviewValue = PreviewValue;
			// Without this flag the preview would serve the editor's preview alone, and a call
			// that left the input open would be an error.
			Optional->bUsePreviewValueAsDefault = true;
			if (Preview)
			{
				// A linked preview expression takes the place of PreviewValue, which is why
				// callers that pass one give zeros for the value.
				Optional->Preview.Connect(0, Preview);
			}
			return Optional;
		}

		/** An expression of the class of that name, its inputs fed as given and its properties set from text. */
		UMaterialExpression* Expression(const TCHAR* ClassName, std::initializer_list<FWire> Wires, std::initializer_list<TPair<const TCHAR*, const TCHAR*>> Values = {})
		{
			// Takes the class name without its path and adds "/Script/Engine." itself. Wires and
			// values both go through reflection, so an expression type needs no header here. A bad
			// wire or value is counted and the expression is still returned, which lets the rest
			// of the function be built.
			UMaterialExpression* Made = Place<UMaterialExpression>(CatalogueClass(*(FString(TEXT("/Script/Engine.")) + ClassName)));
			for (const FWire& Wire : Wires)
			{
				const FStructProperty* Property = CastField<FStructProperty>(Made->GetClass()->FindPropertyByName(Wire.Input));
				// The struct type is tested before the property's memory is treated as an
				// FExpressionInput. A name that belongs to some other struct would otherwise have
				// a connection written over unrelated data.
				if (!Property || Property->Struct != FExpressionInput::StaticStruct())
				{
					std::fprintf(stderr, "%s has no input %s\n", TCHAR_TO_UTF8(ClassName), TCHAR_TO_UTF8(Wire.Input));
					++Failures;
					continue;
				}
				Property->ContainerPtrToValuePtr<FExpressionInput>(Made)->Connect(Wire.OutputIndex, Wire.From);
			}
			for (const TPair<const TCHAR*, const TCHAR*>& Value : Values)
			{
				SetValue(Made, Value.Key, Value.Value);
			}
			return Made;
		}

		/** The channels of a vector ("RG", "B", ...), as a Component Mask picks them. */
		UMaterialExpression* Mask(UMaterialExpression* From, const TCHAR* Channels)
		{
			// A Component Mask has one Boolean property per channel, named R, G, B and A. "RG"
			// therefore sets R and then G to True and leaves the other two alone. The result has
			// as many channels as the string has letters.
			UMaterialExpression* Masked = Expression(TEXT("MaterialExpressionComponentMask"), {{TEXT("Input"), From}});
			for (const TCHAR* Channel = Channels; *Channel; ++Channel)
			{
				// SetValue needs a terminated string, so the single letter is copied into one of
				// its own.
				const TCHAR Name[] = {*Channel, TEXT('\0')};
				SetValue(Masked, Name, TEXT("True"));
			}
			return Masked;
		}

		/** Lerp(-Contrast, 1 + Contrast, In), saturated: the engine's cheap contrast. */
		UMaterialExpression* CheapContrast(UMaterialExpression* In, UMaterialExpression* Contrast)
		{
			// Low is 0 - Contrast and High is 1 + Contrast, so the input is stretched about 0.5
			// and then clamped. With a contrast of 0.5 the range is -0.5 to 1.5: an input of 0.5
			// stays 0.5, 0.6 becomes 0.7, and 0.9 becomes 1.3, clamped to 1. With 0 the range is 0
			// to 1 and inputs within it pass unchanged.
			UMaterialExpression* Low = Expression(TEXT("MaterialExpressionSubtract"), {{TEXT("B"), Contrast}}, {{TEXT("ConstA"), TEXT("0.0")}});
			UMaterialExpression* High = Expression(TEXT("MaterialExpressionAdd"), {{TEXT("A"), Contrast}}, {{TEXT("ConstB"), TEXT("1.0")}});
			UMaterialExpression* Stretched = Expression(TEXT("MaterialExpressionLinearInterpolate"), {{TEXT("A"), Low}, {TEXT("B"), High}, {TEXT("Alpha"), In}});
			return Expression(TEXT("MaterialExpressionSaturate"), {{TEXT("Input"), Stretched}});
		}

		// Within this class the name hides the folder variable Output; Save is a free function
		// outside it and still sees the folders. Outputs are numbered separately from inputs, in
		// the order of the calls.
		void Output(const TCHAR* Name, UMaterialExpression* From)
		{
			UMaterialExpressionFunctionOutput* NewOutput = Place<UMaterialExpressionFunctionOutput>(UMaterialExpressionFunctionOutput::StaticClass());
			NewOutput->OutputName = Name;
			NewOutput->SortPriority = NumOutputs++;
			NewOutput->Id = FGuid::NewGuid();
			NewOutput->A.Connect(0, From);
		}

		// Call it once, last: until then the function exists in memory only.
		void Finish() { Save(Function); }

	private:
		// The single way expressions are added, so that each one is both listed in the function
		// and given a position.
		template <typename T>
		T* Place(UClass* Class)
		{
			T* Placed = static_cast<T*>(NewObject<UObject>(Function, Class, NAME_None, RF_Transactional));
			// The expression's link back to the function that holds it, set here so that no caller
			// has to remember it.
			Placed->Function = Function;
			// Read before the expression is added, so the first one is 0. Columns are 160 apart
			// and the rows repeat every four: index 0 lands at (-1600, 0) and index 5 at (-800,
			// 120). The position has no effect on what the function computes.
			const int32 Index = Function->FunctionExpressions.Num();
			Placed->MaterialExpressionEditorX = -1600 + 160 * Index;
			Placed->MaterialExpressionEditorY = 120 * (Index % 4);
			Function->FunctionExpressions.Add(Placed);
			return Placed;
		}

		UMaterialFunction* Function;
		int32 NumInputs = 0;
		int32 NumOutputs = 0;
	};

	/** Break Out Float2/3/4 Components: each channel of the vector on its own output. */
	void BuildBreakOutComponents(const TCHAR* PackageName, const TCHAR* InputName, EFunctionInputType Type, const TCHAR* Channels)
	{
		// The letters of Channels decide both the masks and the output names: "RGB" gives three
		// masks, each reading the same input, and the outputs R, G and B in that order. Channels
		// must not name more channels than Type has.
		FMaterialFunctionBuilder Builder(PackageName, TEXT("Gives each channel of the vector on an output of its own."));
		UMaterialExpressionFunctionInput* Vector = Builder.Input(InputName, Type);
		for (const TCHAR* Channel = Channels; *Channel; ++Channel)
		{
			const TCHAR Name[] = {*Channel, TEXT('\0')};
			Builder.Output(Name, Builder.Mask(Vector, Name));
		}
		Builder.Finish();
	}

	/** Make Float2/3/4: the scalars appended into one vector. */
	void BuildMakeFloat(const TCHAR* PackageName, std::initializer_list<const TCHAR*> InputNames)
	{
		// Needs at least one name, because the chain starts from the first scalar.
		FMaterialFunctionBuilder Builder(PackageName, TEXT("Appends the scalars into one vector."));
		TArray<UMaterialExpression*> Scalars;
		for (const TCHAR* Name : InputNames)
		{
			Scalars.Add(Builder.Input(Name, FunctionInput_Scalar));
		}
		UMaterialExpression* Vector = Scalars[0];
		// Appends one scalar at a time to the vector so far. X, Y and Z take two appends: (X, Y),
		// then (X, Y, Z). With a single name the loop does not run and the scalar itself is the
		// result.
		for (int32 Index = 1; Index < Scalars.Num(); ++Index)
		{
			Vector = Builder.Expression(TEXT("MaterialExpressionAppendVector"), {{TEXT("A"), Vector}, {TEXT("B"), Scalars[Index]}});
		}
		Builder.Output(TEXT("Result"), Vector);
		Builder.Finish();
	}

	// Wraps the builder's CheapContrast as a function of its own. InType alone separates the
	// scalar version from the RGB one; the contrast stays a scalar, so a colour's channels are
	// stretched by the same amount.
	void BuildCheapContrast(const TCHAR* PackageName, const TCHAR* InName, EFunctionInputType InType)
	{
		FMaterialFunctionBuilder Builder(PackageName, TEXT("Raises the contrast by remapping the low and high ends of the range; 0 leaves the input as it is."));
		UMaterialExpressionFunctionInput* In = Builder.Input(InName, InType);
		UMaterialExpressionFunctionInput* Contrast = Builder.Input(TEXT("Contrast"), FunctionInput_Scalar);
		Builder.Output(TEXT("Result"), Builder.CheapContrast(In, Contrast));
		Builder.Finish();
	}

	/** A, B and C by the darks, mid-tones and highlights of Alpha. */
	void BuildThreeColorBlend()
	{
		FMaterialFunctionBuilder Builder(TEXT("/Engine/Functions/Engine_MaterialFunctions01/ImageAdjustment/3ColorBlend"),
			TEXT("Blends three colours by a grey-scale alpha: A in the darks, B in the mid-tones, C in the highlights."));
		UMaterialExpressionFunctionInput* A = Builder.Input(TEXT("A"), FunctionInput_Vector3);
		UMaterialExpressionFunctionInput* B = Builder.Input(TEXT("B"), FunctionInput_Vector3);
		UMaterialExpressionFunctionInput* C = Builder.Input(TEXT("C"), FunctionInput_Vector3);
		UMaterialExpressionFunctionInput* Alpha = Builder.Input(TEXT("Alpha"), FunctionInput_Scalar);
		// Splits Alpha into two ramps: saturate(2 * Alpha) runs over the lower half and saturate(2
		// * Alpha - 1) over the upper. At 0.25 they are 0.5 and 0, halfway from A to B. At 0.5
		// they are 1 and 0, which is B. At 0.75 they are 1 and 0.5, halfway from B to C.
		UMaterialExpression* Doubled = Builder.Expression(TEXT("MaterialExpressionMultiply"), {{TEXT("A"), Alpha}}, {{TEXT("ConstB"), TEXT("2.0")}});
		UMaterialExpression* LowHalf = Builder.Expression(TEXT("MaterialExpressionSaturate"), {{TEXT("Input"), Doubled}});
		UMaterialExpression* Shifted = Builder.Expression(TEXT("MaterialExpressionSubtract"), {{TEXT("A"), Doubled}}, {{TEXT("ConstB"), TEXT("1.0")}});
		UMaterialExpression* HighHalf = Builder.Expression(TEXT("MaterialExpressionSaturate"), {{TEXT("Input"), Shifted}});
		UMaterialExpression* Darks = Builder.Expression(TEXT("MaterialExpressionLinearInterpolate"), {{TEXT("A"), A}, {TEXT("B"), B}, {TEXT("Alpha"), LowHalf}});
		// The second blend starts from the first one's result. By the time its ramp leaves 0 the
		// first ramp has reached 1, so A no longer contributes and the change from one half to the
		// other is continuous.
		Builder.Output(TEXT("Result"), Builder.Expression(TEXT("MaterialExpressionLinearInterpolate"), {{TEXT("A"), Darks}, {TEXT("B"), C}, {TEXT("Alpha"), HighHalf}}));
		Builder.Finish();
	}

	/** The additional normal turned onto the base one: t * dot(t, u) - u * t.z, t = base + (0, 0, 1), u = additional * (-1, -1, 1). */
	void BuildBlendAngleCorrectedNormals()
	{
		FMaterialFunctionBuilder Builder(TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/BlendAngleCorrectedNormals"),
			TEXT("Lays the additional normal over the base normal, turned to follow it."));
		UMaterialExpressionFunctionInput* Base = Builder.Input(TEXT("BaseNormal"), FunctionInput_Vector3);
		UMaterialExpressionFunctionInput* Additional = Builder.Input(TEXT("AdditionalNormal"), FunctionInput_Vector3);
		// Only Z is raised by 1, so the base is split into its blue channel and its red and green
		// ones and joined again as T.
		UMaterialExpression* BaseZ = Builder.Expression(TEXT("MaterialExpressionAdd"), {{TEXT("A"), Builder.Mask(Base, TEXT("B"))}}, {{TEXT("ConstB"), TEXT("1.0")}});
		UMaterialExpression* T = Builder.Expression(TEXT("MaterialExpressionAppendVector"), {{TEXT("A"), Builder.Mask(Base, TEXT("RG"))}, {TEXT("B"), BaseZ}});
		// Only X and Y are negated; Z is joined back unchanged, which gives the factor (-1, -1,
		// 1).
		UMaterialExpression* Flipped = Builder.Expression(TEXT("MaterialExpressionMultiply"), {{TEXT("A"), Builder.Mask(Additional, TEXT("RG"))}}, {{TEXT("ConstB"), TEXT("-1.0")}});
		UMaterialExpression* U = Builder.Expression(TEXT("MaterialExpressionAppendVector"), {{TEXT("A"), Flipped}, {TEXT("B"), Builder.Mask(Additional, TEXT("B"))}});
		// With a flat base (0, 0, 1), T is (0, 0, 2). For an additional normal (x, y, z) the dot
		// product is 2z, Along is (0, 0, 4z), Across is (-2x, -2y, 2z), and the difference is (2x,
		// 2y, 2z): the additional normal's own direction, as expected over a flat surface.
		UMaterialExpression* Dot = Builder.Expression(TEXT("MaterialExpressionDotProduct"), {{TEXT("A"), T}, {TEXT("B"), U}});
		UMaterialExpression* Along = Builder.Expression(TEXT("MaterialExpressionMultiply"), {{TEXT("A"), T}, {TEXT("B"), Dot}});
		UMaterialExpression* Across = Builder.Expression(TEXT("MaterialExpressionMultiply"), {{TEXT("A"), U}, {TEXT("B"), Builder.Mask(T, TEXT("B"))}});
		Builder.Output(TEXT("Result"), Builder.Expression(TEXT("MaterialExpressionSubtract"), {{TEXT("A"), Along}, {TEXT("B"), Across}}));
		Builder.Finish();
	}

	/** A to B by a height map: the transition phase moves the height's threshold, the contrast sharpens the edge. */
	void BuildHeightLerp()
	{
		FMaterialFunctionBuilder Builder(TEXT("/Engine/Functions/Engine_MaterialFunctions02/Texturing/HeightLerp"),
			TEXT("Blends A into B where the height map rises above the transition phase."));
		UMaterialExpressionFunctionInput* A = Builder.Input(TEXT("A"), FunctionInput_Vector3);
		UMaterialExpressionFunctionInput* B = Builder.Input(TEXT("B"), FunctionInput_Vector3);
		UMaterialExpressionFunctionInput* Phase = Builder.Input(TEXT("Transition Phase"), FunctionInput_Scalar);
		UMaterialExpressionFunctionInput* Height = Builder.Input(TEXT("Height Texture"), FunctionInput_Scalar);
		// Left open it is 0, which makes the contrast step pass its input through, so Alpha and
		// Lerp Alpha No Contrast then agree.
		UMaterialExpressionFunctionInput* Contrast = Builder.OptionalInput(TEXT("Contrast"), FunctionInput_Scalar, FVector4f(0.0f, 0.0f, 0.0f, 0.0f));
		// Maps the phase from 0..1 to an offset of -1..1 that is added to the height. At phase 0
		// heights up to 1 give 0, all A; at phase 1 heights from 0 give 1, all B. At 0.75 the
		// offset is 0.5, so a height of 0.3 gives 0.8.
		UMaterialExpression* Doubled = Builder.Expression(TEXT("MaterialExpressionMultiply"), {{TEXT("A"), Phase}}, {{TEXT("ConstB"), TEXT("2.0")}});
		UMaterialExpression* Offset = Builder.Expression(TEXT("MaterialExpressionSubtract"), {{TEXT("A"), Doubled}}, {{TEXT("ConstB"), TEXT("1.0")}});
		UMaterialExpression* Raised = Builder.Expression(TEXT("MaterialExpressionAdd"), {{TEXT("A"), Height}, {TEXT("B"), Offset}});
		// Clamped before the contrast step as well as within it, because this value is also an
		// output in its own right.
		UMaterialExpression* NoContrast = Builder.Expression(TEXT("MaterialExpressionSaturate"), {{TEXT("Input"), Raised}});
		UMaterialExpression* Alpha = Builder.CheapContrast(NoContrast, Contrast);
		Builder.Output(TEXT("Results"), Builder.Expression(TEXT("MaterialExpressionLinearInterpolate"), {{TEXT("A"), A}, {TEXT("B"), B}, {TEXT("Alpha"), Alpha}}));
		Builder.Output(TEXT("Alpha"), Alpha);
		Builder.Output(TEXT("Lerp Alpha No Contrast"), NoContrast);
		Builder.Finish();
	}

	/** (1 - max(dot(normal, camera vector), 0)) ^ power. The static switches are inputs the body does not follow. */
	void BuildFresnelFunction()
	{
		FMaterialFunctionBuilder Builder(TEXT("/Engine/Functions/Engine_MaterialFunctions02/Fresnel_Function"),
			TEXT("A fresnel term from the normal and camera vectors given, with its own power."));
		// Made before the inputs because the inputs' previews point at them. They are what a call
		// uses when it leaves Normal Vector or Camera Vector open.
		UMaterialExpression* PixelNormal = Builder.Expression(TEXT("MaterialExpressionPixelNormalWS"), {});
		UMaterialExpression* CameraVector = Builder.Expression(TEXT("MaterialExpressionCameraVectorWS"), {});
		const FVector4f Zero(0.0f, 0.0f, 0.0f, 0.0f);
		UMaterialExpressionFunctionInput* Normal = Builder.OptionalInput(TEXT("Normal Vector"), FunctionInput_Vector3, Zero, PixelNormal);
		UMaterialExpressionFunctionInput* Camera = Builder.OptionalInput(TEXT("Camera Vector"), FunctionInput_Vector3, Zero, CameraVector);
		// The inputs from here to Clamp Fresnel Dot Product get their sort priority from where
		// they are made, so Power, the fourth, has priority 3. Moving one of these calls would
		// reorder the pins of a call node.
		Builder.OptionalInput(TEXT("Invert Fresnel"), FunctionInput_StaticBool, Zero);
		UMaterialExpressionFunctionInput* Power = Builder.OptionalInput(TEXT("Power"), FunctionInput_Scalar, FVector4f(3.0f, 0.0f, 0.0f, 0.0f));
		Builder.OptionalInput(TEXT("Use Cheap Contrast"), FunctionInput_StaticBool, Zero);
		Builder.OptionalInput(TEXT("Cheap Contrast Dark"), FunctionInput_Scalar, Zero);
		Builder.OptionalInput(TEXT("Cheap Contrast Bright"), FunctionInput_Scalar, FVector4f(1.0f, 0.0f, 0.0f, 0.0f));
		Builder.OptionalInput(TEXT("Clamp Fresnel Dot Product"), FunctionInput_StaticBool, FVector4f(1.0f, 0.0f, 0.0f, 0.0f));
		UMaterialExpression* Dot = Builder.Expression(TEXT("MaterialExpressionDotProduct"), {{TEXT("A"), Normal}, {TEXT("B"), Camera}});
		// A surface facing away gives a negative dot product, which would make the edge term
		// exceed 1. With the floor at 0 it stays at 1 there. With a power of 3, a dot product of
		// 0.5 gives 0.5 ^ 3 = 0.125.
		UMaterialExpression* Facing = Builder.Expression(TEXT("MaterialExpressionMax"), {{TEXT("A"), Dot}}, {{TEXT("ConstB"), TEXT("0.0")}});
		UMaterialExpression* Edge = Builder.Expression(TEXT("MaterialExpressionOneMinus"), {{TEXT("Input"), Facing}});
		Builder.Output(TEXT("Result"), Builder.Expression(TEXT("MaterialExpressionPower"), {{TEXT("Base"), Edge}, {TEXT("Exponent"), Power}}));
		Builder.Finish();
	}

	/**
	 * A texture projected along the world's three axes and blended by the surface's normal: the projections
	 * onto the X and Y sides, the one from above, and all three. Without Export Float 4 the outputs are RGB.
	 */
	void BuildWorldAligned(const TCHAR* PackageName, const TCHAR* Description, bool bTakesExportFloat4)
	{
		FMaterialFunctionBuilder Builder(PackageName, Description);
		UMaterialExpression* WorldPosition = Builder.Expression(TEXT("MaterialExpressionWorldPosition"), {});
		UMaterialExpression* VertexNormal = Builder.Expression(TEXT("MaterialExpressionVertexNormalWS"), {});
		const FVector4f Zero(0.0f, 0.0f, 0.0f, 0.0f);
		UMaterialExpressionFunctionInput* Texture = Builder.Input(TEXT("TextureObject"), FunctionInput_Texture2D);
		// World units per repeat of the texture, for each axis. With the default 128, a position
		// 256 units along an axis becomes coordinate 2, two repeats from the origin.
		UMaterialExpressionFunctionInput* Size = Builder.OptionalInput(TEXT("TextureSize"), FunctionInput_Vector3, FVector4f(128.0f, 128.0f, 128.0f, 0.0f));
		UMaterialExpressionFunctionInput* Position = Builder.OptionalInput(TEXT("WorldPosition"), FunctionInput_Vector3, Zero, WorldPosition);
		if (bTakesExportFloat4)
		{
			// Made in the middle of the list on purpose: it takes sort priority 3 and moves World
			// Space Normal to 4 and ProjectionTransitionContrast to 5. Without it those two are 3
			// and 4.
			Builder.OptionalInput(TEXT("Export Float 4"), FunctionInput_StaticBool, Zero);
		}
		UMaterialExpressionFunctionInput* Normal = Builder.OptionalInput(TEXT("World Space Normal"), FunctionInput_Vector3, FVector4f(0.0f, 0.0f, 1.0f, 0.0f), VertexNormal);
		UMaterialExpressionFunctionInput* Contrast = Builder.OptionalInput(TEXT("ProjectionTransitionContrast"), FunctionInput_Scalar, FVector4f(1.0f, 0.0f, 0.0f, 0.0f));
		UMaterialExpression* Scaled = Builder.Expression(TEXT("MaterialExpressionDivide"), {{TEXT("A"), Position}, {TEXT("B"), Size}});
		// Samples the texture with two of the three scaled world axes as its coordinates. R, G and
		// B stand for X, Y and Z, so "GB" is the YZ plane seen along X, "RB" the XZ plane seen
		// along Y and "RG" the XY plane seen from above. The mask drops the sample's alpha.
		const auto Project = [&](const TCHAR* Plane)
		{
			UMaterialExpression* Sample = Builder.Expression(TEXT("MaterialExpressionTextureSample"), {{TEXT("Coordinates"), Builder.Mask(Scaled, Plane)}, {TEXT("TextureObject"), Texture}});
			return Builder.Mask(Sample, TEXT("RGB"));
		};
		UMaterialExpression* SideX = Project(TEXT("GB"));
		UMaterialExpression* SideY = Project(TEXT("RB"));
		UMaterialExpression* Top = Project(TEXT("RG"));
		// Opposite faces share a projection, so the sign of the normal is dropped; this also keeps
		// the base of the power below from being negative.
		UMaterialExpression* Abs = Builder.Expression(TEXT("MaterialExpressionAbs"), {{TEXT("Input"), Normal}});
		UMaterialExpression* Weights = Builder.Expression(TEXT("MaterialExpressionPower"), {{TEXT("Base"), Abs}, {TEXT("Exponent"), Contrast}});
		// Two blends in a row: Y's weight picks between the side projections, then Z's weight
		// brings in the one from above. For a normal of (0, 0.6, 0.8) and a contrast of 1 the
		// weights are 0.6 and 0.8, so the top supplies 80 percent. A contrast of 2 squares them to
		// 0.36 and 0.64.
		UMaterialExpression* Sides = Builder.Expression(TEXT("MaterialExpressionLinearInterpolate"), {{TEXT("A"), SideX}, {TEXT("B"), SideY}, {TEXT("Alpha"), Builder.Mask(Weights, TEXT("G"))}});
		UMaterialExpression* All = Builder.Expression(TEXT("MaterialExpressionLinearInterpolate"), {{TEXT("A"), Sides}, {TEXT("B"), Top}, {TEXT("Alpha"), Builder.Mask(Weights, TEXT("B"))}});
		Builder.Output(TEXT("XYZ Texture"), All);
		Builder.Output(TEXT("XY Texture"), Sides);
		Builder.Output(TEXT("Z Texture"), Top);
		Builder.Finish();
	}

	/** The engine's most used material functions, under the paths real material graphs call them by. */
	void BuildEngineMaterialFunctions()
	{
		// Returns the full path by value. The pointer taken from it with * is good until the end
		// of the call it is passed to, long enough for the asset to be named.
		const auto Utility = [](const TCHAR* Name) { return FString(TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/")) + Name; };
		BuildBreakOutComponents(*Utility(TEXT("BreakOutFloat2Components")), TEXT("Float2"), FunctionInput_Vector2, TEXT("RG"));
		BuildBreakOutComponents(*Utility(TEXT("BreakOutFloat3Components")), TEXT("Float3"), FunctionInput_Vector3, TEXT("RGB"));
		BuildBreakOutComponents(*Utility(TEXT("BreakOutFloat4Components")), TEXT("Float4"), FunctionInput_Vector4, TEXT("RGBA"));
		BuildMakeFloat(*Utility(TEXT("MakeFloat2")), {TEXT("X"), TEXT("Y")});
		BuildMakeFloat(*Utility(TEXT("MakeFloat3")), {TEXT("X"), TEXT("Y"), TEXT("Z")});
		// The fourth input is called A, as in RGBA, and not W; calls to the function show that
		// name.
		BuildMakeFloat(*Utility(TEXT("MakeFloat4")), {TEXT("X"), TEXT("Y"), TEXT("Z"), TEXT("A")});
		BuildBlendAngleCorrectedNormals();
		BuildCheapContrast(TEXT("/Engine/Functions/Engine_MaterialFunctions01/ImageAdjustment/CheapContrast"), TEXT("In"), FunctionInput_Scalar);
		BuildCheapContrast(TEXT("/Engine/Functions/Engine_MaterialFunctions01/ImageAdjustment/CheapContrast_RGB"), TEXT("In"), FunctionInput_Vector3);
		BuildThreeColorBlend();
		BuildHeightLerp();
		BuildFresnelFunction();
		BuildWorldAligned(TEXT("/Engine/Functions/Engine_MaterialFunctions01/Texturing/WorldAlignedTexture"),
			TEXT("Projects a texture along the world's axes, tiling by world size whatever the mesh's UVs."), true);
		BuildWorldAligned(TEXT("/Engine/Functions/Engine_MaterialFunctions01/Texturing/WorldAlignedNormal"),
			TEXT("Projects a normal map along the world's axes, tiling by world size whatever the mesh's UVs."), false);
	}

	void BuildEditorSounds()
	{
		// The sound cue class has no header here, so the assets are made as UObject with the
		// catalogue class passed in.
		UClass* Cue = CatalogueClass(TEXT("/Script/Engine.SoundCue"));
		Save(NewAsset<UObject>(TEXT("/Engine/EditorSounds/Notifications/CompileSuccess_Cue"), Cue));
		Save(NewAsset<UObject>(TEXT("/Engine/EditorSounds/Notifications/CompileFailed_Cue"), Cue));
	}

	// --- The sample project --------------------------------------------------------------------------------

	/** A door: a frame with a door and a trigger box, a flag, a function that flips it and a greeting at play. */
	void BuildDoor()
	{
		UBlueprint* Door = NewBlueprint(TEXT("/Game/Blueprints/BP_Door"), AActor::StaticClass());
		USimpleConstructionScript* Script = Door->SimpleConstructionScript;
		USCS_Node* Frame = Script->CreateNode(UStaticMeshComponent::StaticClass(), TEXT("DoorFrame"));
		// The frame is added to the script as a root; the panel and the trigger are then attached
		// to it and follow it. A node that is created but neither added nor attached would not be
		// part of the Blueprint.
		Script->AddNode(Frame);
		USCS_Node* Panel = Script->CreateNode(UStaticMeshComponent::StaticClass(), TEXT("DoorPanel"));
		Frame->AddChildNode(Panel);
		USCS_Node* Trigger = Script->CreateNode(CatalogueClass(TEXT("/Script/Engine.BoxComponent")), TEXT("Trigger"));
		Frame->AddChildNode(Trigger);
		// Set on the template, from which each door's own trigger is made. The extent is measured
		// from the centre, so the box is 200 units along each side.
		SetValue(Trigger->ComponentTemplate, TEXT("BoxExtent"), TEXT("(X=100.000000,Y=100.000000,Z=100.000000)"));
		// Both variables are added before any graph uses them, since getter and setter nodes take
		// their pin types from the property.
		FBlueprintEditorUtils::AddMemberVariable(Door, TEXT("bIsOpen"), PinType(UEdGraphSchema_K2::PC_Boolean), TEXT("false"));
		FBlueprintEditorUtils::AddMemberVariable(Door, TEXT("OpenAngle"), PinType(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double), TEXT("90.0"));

		UEdGraph* Toggle = FBlueprintEditorUtils::CreateNewGraph(Door, TEXT("ToggleDoor"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		FBlueprintEditorUtils::AddFunctionGraph<UClass>(Door, Toggle, true, nullptr);
		// AddFunctionGraph has already made the entry node; the result is added by hand and has to
		// be wired by hand too.
		UK2Node_FunctionEntry* Entry = FunctionEntry(Toggle);
		UK2Node_FunctionResult* Result = AddFunctionResult(Entry, 700);
		// The flip is bIsOpen = !bIsOpen. The getter and Not_PreBool have no execution pins and
		// are evaluated when the setter needs its value, so the execution chain is just entry,
		// setter, result.
		UK2Node_VariableGet* IsOpen = Variable<UK2Node_VariableGet>(Toggle, TEXT("bIsOpen"), 150, 150);
		UK2Node_CallFunction* Not = Call(Toggle, TEXT("/Script/Engine.KismetMathLibrary"), TEXT("Not_PreBool"), 300, 150);
		UK2Node_VariableSet* Set = Variable<UK2Node_VariableSet>(Toggle, TEXT("bIsOpen"), 450, 0);
		Link(Entry, TEXT("then"), Set, TEXT("execute"));
		Link(IsOpen, TEXT("bIsOpen"), Not, TEXT("A"));
		Link(Not, TEXT("ReturnValue"), Set, TEXT("bIsOpen"));
		Link(Set, TEXT("then"), Result, TEXT("execute"));

		UEdGraph* Events = FBlueprintEditorUtils::FindEventGraph(Door);
		UK2Node_Event* BeginPlay = UseDefaultEvent(Door, TEXT("ReceiveBeginPlay"));
		UK2Node_IfThenElse* Branch = Place<UK2Node_IfThenElse>(Events, 300, 0);
		UK2Node_VariableGet* Open = Variable<UK2Node_VariableGet>(Events, TEXT("bIsOpen"), 100, 120);
		UK2Node_CallFunction* Print = Call(Events, TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("PrintString"), 550, 0);
		Print->FindPin(TEXT("InString"))->DefaultValue = TEXT("The door starts open");
		Link(BeginPlay, TEXT("then"), Branch, TEXT("execute"));
		Link(Open, TEXT("bIsOpen"), Branch, TEXT("Condition"));
		// Only the true side is wired, so a closed door prints nothing. Since bIsOpen defaults to
		// false, the greeting appears for doors whose default was changed to open.
		Link(Branch, TEXT("then"), Print, TEXT("execute"));
		// Done after the last graph edit and before saving, so that the Blueprint's class is
		// brought up to date with its new variables, components and functions.
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Door);
		Save(Door);
	}

	/** A player character: a camera on a boom, health and sprint variables, a jump on a custom event. */
	void BuildHero()
	{
		UBlueprint* Hero = NewBlueprint(TEXT("/Game/Blueprints/BP_Hero"), ACharacter::StaticClass());
		USimpleConstructionScript* Script = Hero->SimpleConstructionScript;
		USCS_Node* Boom = Script->CreateNode(USpringArmComponent::StaticClass(), TEXT("CameraBoom"));
		// The boom hangs from the capsule that ACharacter creates in C++, which is not a node of
		// this script. AddChildNode cannot be used for it, so the parent is given by the
		// component's name and marked as native. The name must match the one the native class
		// uses.
		Boom->ParentComponentOrVariableName = TEXT("CollisionCylinder");
		Boom->bIsParentComponentNative = true;
		Script->AddNode(Boom);
		SetValue(Boom->ComponentTemplate, TEXT("TargetArmLength"), TEXT("400.0"));
		SetValue(Boom->ComponentTemplate, TEXT("bUsePawnControlRotation"), TEXT("True"));
		USCS_Node* Camera = Script->CreateNode(UCameraComponent::StaticClass(), TEXT("FollowCamera"));
		Boom->AddChildNode(Camera);
		FBlueprintEditorUtils::AddMemberVariable(Hero, TEXT("Health"), PinType(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double), TEXT("100.0"));
		FBlueprintEditorUtils::AddMemberVariable(Hero, TEXT("bIsSprinting"), PinType(UEdGraphSchema_K2::PC_Boolean));

		UEdGraph* Events = FBlueprintEditorUtils::FindEventGraph(Hero);
		UK2Node_Event* BeginPlay = UseDefaultEvent(Hero, TEXT("ReceiveBeginPlay"));
		UK2Node_CallFunction* Print = Call(Events, TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("PrintString"), 300, 0);
		Print->FindPin(TEXT("InString"))->DefaultValue = TEXT("Hero ready");
		Link(BeginPlay, TEXT("then"), Print, TEXT("execute"));
		// The event's name is set in Setup, before the node is finished, as it is the name of the
		// function the event becomes.
		UK2Node_CustomEvent* JumpEvent =
			Place<UK2Node_CustomEvent>(Events, 0, 600, [](UK2Node_CustomEvent& Event) { Event.CustomFunctionName = TEXT("DoubleJump"); });
		UK2Node_CallFunction* Jump = Call(Events, TEXT("/Script/Engine.Character"), TEXT("Jump"), 300, 600);
		Link(JumpEvent, TEXT("then"), Jump, TEXT("execute"));
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Hero);
		Save(Hero);
	}

	void BuildMaterials()
	{
		// Base colour is the rock colour times Brightness. With the default of 1 it is (0.35, 0.3,
		// 0.25); the dark instance below sets 0.4, which gives (0.14, 0.12, 0.1).
		UMaterial* Rock = NewAsset<UMaterial>(TEXT("/Game/Materials/M_Rock"));
		UMaterialExpressionConstant3Vector* Color = NewObject<UMaterialExpressionConstant3Vector>(Rock, NAME_None, RF_Transactional);
		Color->Constant = FLinearColor(0.35f, 0.3f, 0.25f);
		Color->MaterialExpressionEditorX = -500;
		UMaterialExpressionScalarParameter* Brightness = NewObject<UMaterialExpressionScalarParameter>(Rock, NAME_None, RF_Transactional);
		Brightness->ParameterName = TEXT("Brightness");
		Brightness->DefaultValue = 1.0f;
		Brightness->MaterialExpressionEditorX = -500;
		Brightness->MaterialExpressionEditorY = 150;
		UMaterialExpressionMultiply* Multiply = NewObject<UMaterialExpressionMultiply>(Rock, NAME_None, RF_Transactional);
		Multiply->A.Connect(0, Color);
		Multiply->B.Connect(0, Brightness);
		Multiply->MaterialExpressionEditorX = -250;
		UMaterialExpressionConstant* Roughness = NewObject<UMaterialExpressionConstant>(Rock, NAME_None, RF_Transactional);
		Roughness->R = 0.8f;
		Roughness->MaterialExpressionEditorX = -250;
		Roughness->MaterialExpressionEditorY = 250;
		// Lists the four expressions by hand, as the material does not collect them from the
		// links.
		Rock->Expressions = {Color, Brightness, Multiply, Roughness};
		Rock->BaseColor.Connect(0, Multiply);
		Rock->Roughness.Connect(0, Roughness);
		Save(Rock);

		UMaterialInstanceConstant* Dark = NewAsset<UMaterialInstanceConstant>(TEXT("/Game/Materials/MI_Rock_Dark"));
		Dark->Parent = Rock;
		FScalarParameterValue Value;
		// An override is matched to the parent's parameter by name, so this has to be spelt as the
		// parameter expression above is; a different name would leave the instance looking like
		// its parent.
		Value.ParameterInfo = FMaterialParameterInfo(TEXT("Brightness"));
		Value.ParameterValue = 0.4f;
		Dark->ScalarParameterValues.Add(Value);
		Save(Dark);
	}

	/** Textures for material texture parameters: the engine's default texture and the rock's colour map. */
	void BuildTextures()
	{
		// One table covers both mounts, which is why main calls this whichever folders were given.
		const TPair<const TCHAR*, FIntPoint> Textures[] = {
			{TEXT("/Engine/EngineResources/DefaultTexture"), FIntPoint(64, 64)},
			{TEXT("/Game/Textures/T_Rock_D"), FIntPoint(512, 512)},
		};
		for (const TPair<const TCHAR*, FIntPoint>& Texture : Textures)
		{
			const bool bEngine = FString(Texture.Key).StartsWith(TEXT("/Engine/"));
			// Tested before the asset is made: without a folder for its mount, the texture would
			// be saved to a path that lacks its root.
			if ((bEngine ? Output.EngineContent : Output.ProjectContent).IsEmpty())
			{
				continue;
			}
			UTexture2D* Asset = NewAsset<UTexture2D>(Texture.Key);
			Asset->SetImportedSize(Texture.Value);
			Save(Asset);
		}
	}

	/** A heads-up display: health text and bar in a column, and a pause button. */
	void BuildHud()
	{
		// NewBlueprint returns the base type; the cast holds because the widget Blueprint class is
		// passed as the kind to make.
		UWidgetBlueprint* Hud = Cast<UWidgetBlueprint>(NewBlueprint(TEXT("/Game/UI/WBP_HUD"), UUserWidget::StaticClass(), UWidgetBlueprint::StaticClass()));
		UWidgetTree* Tree = Hud->WidgetTree;
		UCanvasPanel* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), TEXT("RootCanvas"));
		// Widgets used purely for layout or as a fixed label are kept from becoming variables, so
		// graphs see just the health text, the health bar and the pause button.
		Root->bIsVariable = false;
		Tree->RootWidget = Root;
		UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("StatusColumn"));
		Column->bIsVariable = false;
		// The slot's type comes from the panel it is in. Children of a canvas get a canvas slot
		// with a position and size, whereas the text and bar in the column are stacked by the
		// vertical box.
		UCanvasPanelSlot* ColumnSlot = Cast<UCanvasPanelSlot>(Root->AddChild(Column));
		ColumnSlot->SetPosition(FVector2D(40, 40));
		ColumnSlot->SetSize(FVector2D(300, 80));
		UTextBlock* HealthText = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("HealthText"));
		HealthText->SetText(FText::FromString(TEXT("Health: 100")));
		Column->AddChild(HealthText);
		UProgressBar* HealthBar = Tree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), TEXT("HealthBar"));
		HealthBar->Percent = 1.0f;
		HealthBar->FillColorAndOpacity = FLinearColor(0.8f, 0.1f, 0.1f);
		Column->AddChild(HealthBar);
		UButton* Pause = Tree->ConstructWidget<UButton>(UButton::StaticClass(), TEXT("PauseButton"));
		UCanvasPanelSlot* PauseSlot = Cast<UCanvasPanelSlot>(Root->AddChild(Pause));
		PauseSlot->SetPosition(FVector2D(1700, 40));
		PauseSlot->SetSize(FVector2D(160, 50));
		UTextBlock* PauseLabel = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("PauseLabel"));
		PauseLabel->SetText(FText::FromString(TEXT("Pause")));
		PauseLabel->bIsVariable = false;
		Pause->AddChild(PauseLabel);
		// The widgets that stay variables are announced by name, as the designer does when one is
		// added. Keep this list in step with the bIsVariable settings above.
		for (const TCHAR* Name : {TEXT("HealthText"), TEXT("HealthBar"), TEXT("PauseButton")})
		{
			Hud->OnVariableAdded(FName(Name));
		}
		UseDefaultEvent(Hud, TEXT("Construct"));
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Hud);
		Save(Hud);
	}

	/** The hero's animation: a locomotion state machine of idle, walk and air states, driven by speed and falling. */
	void BuildHeroAnimation()
	{
		USkeleton* Skeleton = NewAsset<USkeleton>(TEXT("/Game/Characters/SK_Hero"));
		// Saved at once, before the Animation Blueprint that refers to it. BuildAnimationAssets
		// later adds notify names to the skeleton and saves it again.
		Save(Skeleton);
		UAnimBlueprint* Anim = Cast<UAnimBlueprint>(NewBlueprint(TEXT("/Game/Characters/ABP_Hero"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
		Anim->TargetSkeleton = Skeleton;
		FBlueprintEditorUtils::AddMemberVariable(Anim, TEXT("Speed"), PinType(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double), TEXT("0.0"));
		FBlueprintEditorUtils::AddMemberVariable(Anim, TEXT("bIsInAir"), PinType(UEdGraphSchema_K2::PC_Boolean));

		// A new Animation Blueprint starts with its animation graph as the first function graph.
		// Adding a function before this line could put another graph at index 0.
		UEdGraph* AnimGraph = Anim->FunctionGraphs[0];
		UAnimGraphNode_StateMachine* MachineNode = Place<UAnimGraphNode_StateMachine>(AnimGraph, -300, 0);
		MachineNode->OnRenameNode(TEXT("Locomotion"));
		// The root node was made with the graph, so it is searched for and not placed. The state
		// machine's pose goes straight into it.
		for (UEdGraphNode* Node : AnimGraph->Nodes)
		{
			if (UAnimGraphNode_Root* Root = Cast<UAnimGraphNode_Root>(Node))
			{
				Link(MachineNode, TEXT("Pose"), Root, TEXT("Result"));
			}
		}
		UAnimationStateMachineGraph* Machine = MachineNode->EditorStateMachineGraph;
		// States are made with the editor's own "new state" action, from a template node, which
		// also gives each state its inner graph. The false leaves the new node unselected.
		auto AddState = [Machine](const TCHAR* Name, int32 X, int32 Y) {
			UAnimStateNode* State = FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate(Machine, NewObject<UAnimStateNode>(Machine), FVector2D(X, Y), false);
			State->OnRenameNode(Name);
			return State;
		};
		UAnimStateNode* Idle = AddState(TEXT("Idle"), 200, 0);
		UAnimStateNode* Walk = AddState(TEXT("Walk"), 500, 0);
		UAnimStateNode* InAir = AddState(TEXT("InAir"), 350, 250);
		Link(Machine->EntryNode, TEXT("Entry"), Idle, TEXT("In"));
		// An alias stands for several states at once. A single transition leaving Grounded serves
		// both Idle and Walk, so the falling rule is written once.
		UAnimStateAliasNode* Grounded = FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate(Machine, NewObject<UAnimStateAliasNode>(Machine), FVector2D(100, 250), false);
		Grounded->OnRenameNode(TEXT("Grounded"));
		Grounded->GetAliasedStates().Add(Idle);
		Grounded->GetAliasedStates().Add(Walk);

		auto AddTransition = [Machine](UAnimStateNodeBase* From, UAnimStateNodeBase* To) {
			UAnimStateTransitionNode* Transition =
				FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate(Machine, NewObject<UAnimStateTransitionNode>(Machine), FVector2D(0, 0), false);
			Transition->CreateConnections(From, To);
			return Transition;
		};
		// Each rule compares a variable: Speed against a threshold, or the falling flag.
		auto SpeedRule = [](UAnimStateTransitionNode* Transition, const TCHAR* Compare, const TCHAR* Threshold) {
			UEdGraph* Rule = Transition->BoundGraph;
			UK2Node_VariableGet* Speed = Variable<UK2Node_VariableGet>(Rule, TEXT("Speed"), -400, 0);
			UK2Node_CallFunction* Test = Call(Rule, TEXT("/Script/Engine.KismetMathLibrary"), Compare, -200, 0);
			Test->FindPin(TEXT("B"))->DefaultValue = Threshold;
			Link(Speed, TEXT("Speed"), Test, TEXT("A"));
			Link(Test, TEXT("ReturnValue"), static_cast<UAnimationTransitionGraph*>(Rule)->GetResultNode(), TEXT("bCanEnterTransition"));
		};
		// The hero walks above 10 and stops below 10. At exactly 10 neither rule holds and the
		// machine stays in the state it is in.
		SpeedRule(AddTransition(Idle, Walk), TEXT("Greater_DoubleDouble"), TEXT("10.0"));
		UAnimStateTransitionNode* Stop = AddTransition(Walk, Idle);
		Stop->CrossfadeDuration = 0.3f;
		SpeedRule(Stop, TEXT("Less_DoubleDouble"), TEXT("10.0"));
		UAnimStateTransitionNode* Fall = AddTransition(Grounded, InAir);
		Fall->BlendMode = EAlphaBlendOption::Linear;
		UEdGraph* FallRule = Fall->BoundGraph;
		Link(Variable<UK2Node_VariableGet>(FallRule, TEXT("bIsInAir"), -300, 0), TEXT("bIsInAir"), static_cast<UAnimationTransitionGraph*>(FallRule)->GetResultNode(),
			TEXT("bCanEnterTransition"));
		// Landing leads to Idle even at speed; the Idle to Walk rule then takes over. Landing at a
		// speed of 300 passes through Idle and goes on to Walk.
		UAnimStateTransitionNode* Land = AddTransition(InAir, Idle);
		UEdGraph* LandRule = Land->BoundGraph;
		UK2Node_CallFunction* NotInAir = Call(LandRule, TEXT("/Script/Engine.KismetMathLibrary"), TEXT("Not_PreBool"), -200, 0);
		Link(Variable<UK2Node_VariableGet>(LandRule, TEXT("bIsInAir"), -400, 0), TEXT("bIsInAir"), NotInAir, TEXT("A"));
		Link(NotInAir, TEXT("ReturnValue"), static_cast<UAnimationTransitionGraph*>(LandRule)->GetResultNode(), TEXT("bCanEnterTransition"));

		UseDefaultEvent(Anim, TEXT("BlueprintUpdateAnimation"));
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Anim);
		Save(Anim);
	}

	// --- Animation assets ------------------------------------------------------------------------------------

	/** A sequence of the skeleton, made as the editor's factory makes one, then given its length in frames. */
	UAnimSequence* NewAnimationSequence(const TCHAR* PackageName, USkeleton* Skeleton, int32 Frames)
	{
		// Uses the factory because a sequence needs a skeleton and an initialised data model
		// before frames can be set. The controller that does this comes from the module main loads
		// at start-up.
		UAnimSequenceFactory* Factory = NewObject<UAnimSequenceFactory>();
		Factory->TargetSkeleton = Skeleton;
		UAnimSequence* Sequence = Cast<UAnimSequence>(Factory->FactoryCreateNew(UAnimSequence::StaticClass(), CreatePackage(PackageName),
			FName(*FPackageName::GetShortName(PackageName)), RF_Public | RF_Standalone | RF_Transactional, nullptr, GWarn));
		check(Sequence);
		Sequence->GetController().SetNumberOfFrames(Frames);
		// Gives the sequence a track for the bone named "root", so that it holds data for at least
		// one bone.
		Sequence->GetController().AddBoneCurve(TEXT("root"));
		Sequence->bLoop = true;
		return Sequence;
	}

	void AddNamedNotify(UAnimSequenceBase* Sequence, const TCHAR* Name, float Time)
	{
		// Makes sure there is a track for the notify to sit on before one is added.
		Sequence->InitializeNotifyTrack();
		FAnimNotifyEvent& Notify = Sequence->Notifies.AddDefaulted_GetRef();
		// Link ties the notify to the sequence at that time. The reference points into the array,
		// so finish with one notify before adding the next.
		Notify.Link(Sequence, Time);
		Notify.SetTime(Time);
		Notify.NotifyName = Name;
		// The name is also registered with the skeleton, which changes that asset too: save the
		// skeleton after the last notify, as BuildAnimationAssets does.
		Sequence->GetSkeleton()->AddNewAnimationNotify(Name);
	}

	/** Makes the state play the sequence: a sequence player into the state's result. */
	void PlayInState(UAnimBlueprint* Anim, const TCHAR* StatePath, UAnimSequence* Sequence)
	{
		// Finds the state by going through the state nodes in memory, because it lies in a graph
		// nested in another. The package is compared as well as the name, since another Animation
		// Blueprint may have an "Idle" too. A name that matches nothing stops the builder.
		UEdGraph* StateGraph = nullptr;
		for (UAnimStateNode* State : TObjectRange<UAnimStateNode>())
		{
			if (State->GetOutermost() == Anim->GetOutermost() && State->GetStateName() == StatePath)
			{
				StateGraph = State->GetBoundGraph();
			}
		}
		check(StateGraph);
		UAnimGraphNode_SequencePlayer* Player = Place<UAnimGraphNode_SequencePlayer>(StateGraph, -300, 0, [Sequence](UAnimGraphNode_SequencePlayer& Node) { Node.Node.SetSequence(Sequence); });
		// The result node came with the state's graph; the player's pose is wired into it.
		for (UEdGraphNode* Node : StateGraph->Nodes)
		{
			if (Node->IsA<UAnimGraphNode_StateResult>())
			{
				Link(Player, TEXT("Pose"), Node, TEXT("Result"));
			}
		}
	}

	/**
	 * The hero's animations: idle, walk and run sequences (ABP_Hero's Idle and Walk states play the first two), a
	 * montage made from the run, a locomotion blend space over speed and direction, a Blueprint notify class, and a
	 * creature skeleton with a sequence of its own that the hero's assets cannot use.
	 */
	void BuildAnimationAssets()
	{
		// Needs BuildHeroAnimation to have run, in this process or an earlier one: LoadObject
		// takes the skeleton from memory if it is there and otherwise from its file. The path is
		// the package's name, a dot and the asset's name.
		USkeleton* Skeleton = LoadObject<USkeleton>(nullptr, TEXT("/Game/Characters/SK_Hero.SK_Hero"));
		check(Skeleton);
		UAnimSequence* Idle = NewAnimationSequence(TEXT("/Game/Characters/Animations/A_Idle"), Skeleton, 60);
		UAnimSequence* Walk = NewAnimationSequence(TEXT("/Game/Characters/Animations/A_Walk"), Skeleton, 30);
		AddNamedNotify(Walk, TEXT("Footstep"), 0.25f);
		AddNamedNotify(Walk, TEXT("Footstep"), 0.75f);
		UAnimSequence* Run = NewAnimationSequence(TEXT("/Game/Characters/Animations/A_Run"), Skeleton, 15);
		// The cached notify data is refreshed after Walk's two footsteps were added and before
		// saving, so that what is written agrees with the notifies.
		for (UAnimSequence* Sequence : {Idle, Walk, Run})
		{
			Sequence->RefreshCacheData();
			Save(Sequence);
		}

		UAnimMontageFactory* MontageFactory = NewObject<UAnimMontageFactory>();
		MontageFactory->SourceAnimation = Run;
		UAnimMontage* Montage = Cast<UAnimMontage>(MontageFactory->FactoryCreateNew(UAnimMontage::StaticClass(), CreatePackage(TEXT("/Game/Characters/Animations/AM_Hero_Dash")),
			TEXT("AM_Hero_Dash"), RF_Public | RF_Standalone | RF_Transactional, nullptr, GWarn));
		check(Montage);
		Save(Montage);

		UBlendSpaceFactoryNew* BlendSpaceFactory = NewObject<UBlendSpaceFactoryNew>();
		BlendSpaceFactory->TargetSkeleton = Skeleton;
		UBlendSpace* Locomotion = Cast<UBlendSpace>(BlendSpaceFactory->FactoryCreateNew(UBlendSpace::StaticClass(),
			CreatePackage(TEXT("/Game/Characters/Animations/BS_Hero_Locomotion")), TEXT("BS_Hero_Locomotion"), RF_Public | RF_Standalone | RF_Transactional, nullptr, GWarn));
		check(Locomotion);
		// The axes are reached through reflection, and the index passed along with the container
		// picks the axis: 0 is speed, 1 is direction. They are set before the samples, whose
		// positions are measured on them.
		const FStructProperty* Axes = CastField<FStructProperty>(Locomotion->GetClass()->FindPropertyByName(TEXT("BlendParameters")));
		check(Axes);
		*Axes->ContainerPtrToValuePtr<FBlendParameter>(Locomotion, 0) = FBlendParameter{TEXT("Speed"), 0.f, 600.f};
		*Axes->ContainerPtrToValuePtr<FBlendParameter>(Locomotion, 1) = FBlendParameter{TEXT("Direction"), -180.f, 180.f};
		// X is the speed and Y the direction, so the three samples lie on the line of zero
		// direction at 0, 200 and 600. A speed of 400 falls halfway between walk and run.
		const int32 IdleSample = Locomotion->AddSample(Idle, FVector(0, 0, 0));
		const int32 WalkSample = Locomotion->AddSample(Walk, FVector(200, 0, 0));
		const int32 RunSample = Locomotion->AddSample(Run, FVector(600, 0, 0));
		// AddSample returns the new sample's index. Anything but 0, 1 and 2 means that a sample
		// was refused.
		check(IdleSample == 0 && WalkSample == 1 && RunSample == 2);
		Locomotion->ValidateSampleData();
		Save(Locomotion);
		// The second save of the hero's skeleton, now with the Footstep name that Walk's notifies
		// registered.
		Save(Skeleton);

		UBlueprint* Footstep = NewBlueprint(TEXT("/Game/Characters/Animations/AN_Footstep"), UAnimNotify::StaticClass());
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Footstep);
		Save(Footstep);

		USkeleton* Creature = NewAsset<USkeleton>(TEXT("/Game/Creatures/SK_Creature"));
		Save(Creature);
		Save(NewAnimationSequence(TEXT("/Game/Creatures/A_Creature_Idle"), Creature, 45));

		// Reopens the Animation Blueprint that BuildHeroAnimation saved, puts sequence players
		// into its Idle and Walk states and writes it over the first version. InAir is given no
		// sequence.
		UAnimBlueprint* Anim = LoadObject<UAnimBlueprint>(nullptr, TEXT("/Game/Characters/ABP_Hero.ABP_Hero"));
		check(Anim);
		PlayInState(Anim, TEXT("Idle"), Idle);
		PlayInState(Anim, TEXT("Walk"), Walk);
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Anim);
		Save(Anim);
	}

	/** Folders on the command line are relative to the working folder, not to the program's. */
	FString FullPath(const char* Argument)
	{
		return UTF8_TO_TCHAR(std::filesystem::absolute(Argument).lexically_normal().c_str());
	}

	bool ParseArguments(int Argc, char** Argv)
	{
		// Reads options in pairs, a name and its folder, in either order; a repeated option keeps
		// the last folder. An unknown name fails at once. At least one folder is needed, so no
		// arguments at all leads to the usage text.
		for (int Index = 1; Index + 1 < Argc; Index += 2)
		{
			if (std::strcmp(Argv[Index], "--engine-content") == 0)
			{
				Output.EngineContent = FullPath(Argv[Index + 1]);
			}
			else if (std::strcmp(Argv[Index], "--project") == 0)
			{
				Output.ProjectContent = FullPath(Argv[Index + 1]) / TEXT("Content");
			}
			else
			{
				return false;
			}
		}
		return !Output.EngineContent.IsEmpty() || !Output.ProjectContent.IsEmpty();
	}

	/** What components draw with: a skeletal mesh on the hero's skeleton and a post-process material to blend in. */
	void BuildComponentRenderContent()
	{
		// FindObject looks in memory alone, so the skeleton must have been made earlier in this
		// run by BuildHeroAnimation.
		USkeleton* Skeleton = FindObject<USkeleton>(nullptr, TEXT("/Game/Characters/SK_Hero.SK_Hero"));
		check(Skeleton);
		USkeletalMesh* Mesh = NewAsset<USkeletalMesh>(TEXT("/Game/Characters/SKM_Hero"));
		Mesh->SetSkeleton(Skeleton);
		Save(Mesh);

		UMaterial* Tint = NewAsset<UMaterial>(TEXT("/Game/Materials/M_PostProcessTint"));
		// The domain makes the material a full-screen effect. Its result is read from the emissive
		// colour, which is why the tint goes there and not to the base colour.
		Tint->MaterialDomain = MD_PostProcess;
		UMaterialExpressionConstant3Vector* Color = NewObject<UMaterialExpressionConstant3Vector>(Tint, NAME_None, RF_Transactional);
		Color->Constant = FLinearColor(1.0f, 0.9f, 0.8f);
		Color->MaterialExpressionEditorX = -250;
		Tint->Expressions = {Color};
		Tint->EmissiveColor.Connect(0, Color);
		Save(Tint);
	}
}

namespace
{
	/** An interface Blueprint: one function that answers (a graph) and one implemented as an event. */
	void BuildInteractableInterface()
	{
		UBlueprint* Interface = NewBlueprint(TEXT("/Game/Blueprints/BPI_Interactable"), UInterface::StaticClass(), UBlueprint::StaticClass(), BPTYPE_Interface);
		UEdGraph* CanInteract = FBlueprintEditorUtils::CreateNewGraph(Interface, TEXT("CanInteract"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		FBlueprintEditorUtils::AddFunctionGraph<UClass>(Interface, CanInteract, true, nullptr);
		// A function's output is an input pin of its result node: the body feeds it and the caller
		// receives it. This output is what makes CanInteract a function with a graph when it is
		// implemented.
		AddFunctionResult(FunctionEntry(CanInteract), 400)->CreateUserDefinedPin(TEXT("bCanInteract"), PinType(UEdGraphSchema_K2::PC_Boolean), EGPD_Input);
		// Without outputs the function is implemented as an event.
		UEdGraph* Interact = FBlueprintEditorUtils::CreateNewGraph(Interface, TEXT("Interact"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		FBlueprintEditorUtils::AddFunctionGraph<UClass>(Interface, Interact, true, nullptr);
		// The mirror case: a parameter of the function is an output pin of its entry node.
		FunctionEntry(Interact)->CreateUserDefinedPin(TEXT("Instigator"), PinType(UEdGraphSchema_K2::PC_Object, NAME_None, AActor::StaticClass()), EGPD_Output);
		// Compiled so that the interface's class has both functions by the time it is saved.
		FKismetEditorUtilities::CompileBlueprint(Interface);
		Save(Interface);
	}

	/** A game mode whose defaults name the hero as the pawn and the engine's player controller and HUD. */
	void BuildGameMode()
	{
		UClass* GameModeBase = FindObject<UClass>(nullptr, TEXT("/Script/Engine.GameModeBase"));
		UBlueprint* GameMode = NewBlueprint(TEXT("/Game/Blueprints/BP_GameMode"), GameModeBase);
		// Compiled before the defaults are touched, because the default object belongs to the
		// generated class and a later compile could replace it.
		FKismetEditorUtilities::CompileBlueprint(GameMode);
		UObject* Defaults = GameMode->GeneratedClass->GetDefaultObject();
		// A Blueprint's class is named after the asset with "_C" added, and the text must name
		// that class and not the Blueprint itself. BuildHero has to run first so that the class
		// can be found.
		SetValue(Defaults, TEXT("DefaultPawnClass"), TEXT("/Game/Blueprints/BP_Hero.BP_Hero_C"));
		SetValue(Defaults, TEXT("PlayerControllerClass"), TEXT("/Script/Engine.PlayerController"));
		SetValue(Defaults, TEXT("HUDClass"), TEXT("/Script/Engine.HUD"));
		Save(GameMode);
	}

	/** A child of BP_Hero: a longer camera boom through its own override, hidden capsule, and a lantern of its own. */
	void BuildHeroChild()
	{
		// Looks in memory only, so BuildHero must have run in the same process. The child's parent
		// is the hero's generated class, not the Blueprint asset.
		UBlueprint* Hero = FindObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
		UBlueprint* Scout = NewBlueprint(TEXT("/Game/Blueprints/BP_HeroScout"), Hero->GeneratedClass);
		USCS_Node* Lantern = Scout->SimpleConstructionScript->CreateNode(FindObject<UClass>(nullptr, TEXT("/Script/Engine.PointLightComponent")), TEXT("Lantern"));
		Scout->SimpleConstructionScript->AddNode(Lantern);
		SetValue(Lantern->ComponentTemplate, TEXT("RelativeLocation"), TEXT("(X=30.000000,Y=0.000000,Z=60.000000)"));
		FKismetEditorUtilities::CompileBlueprint(Scout);
		// The boom belongs to the hero's script, so the child cannot edit its template directly.
		// The key identifies the hero's node, and the handler (made on demand by the true) holds
		// the child's own copy. The scout's arm becomes 600 long while the hero's stays 400.
		const FComponentKey BoomKey(Hero->SimpleConstructionScript->FindSCSNode(TEXT("CameraBoom")));
		SetValue(Scout->GetInheritableComponentHandler(true)->CreateOverridenComponentTemplate(BoomKey), TEXT("TargetArmLength"), TEXT("600.0"));
		Save(Scout);
	}
}

int main(int Argc, char** Argv)
{
	// Exit code 2 means wrong arguments, 1 that some content could not be built or saved, and 0
	// success. A failed check ends the process before any of these is returned.
	if (!ParseArguments(Argc, Argv))
	{
		std::fprintf(stderr, "Usage: orlix-build-content [--engine-content <folder>] [--project <project folder>]\n");
		return 2;
	}
	// Comes before the classes are registered, so that no GUID drawn from here on is truly random.
	BuilderGuids::Install();
	// Registers the classes and their properties; the lookups by path and name in CatalogueClass,
	// Call and SetValue depend on it.
	ProcessNewlyLoadedUObjects();
	// As the editor starts: the controller of animation data models, through which the sequences get their frames.
	FModuleManager::Get().LoadModuleChecked(TEXT("AnimationDataController"));
	if (!Output.EngineContent.IsEmpty())
	{
		BuildStandardMacros();
		BuildEngineMaterials();
		BuildEngineMaterialFunctions();
		BuildEditorSounds();
	}
	if (!Output.ProjectContent.IsEmpty())
	{
		// The order carries dependencies. The game mode and the scout need the hero's class, the
		// skeletal mesh needs the skeleton that BuildHeroAnimation makes, and BuildAnimationAssets
		// needs that skeleton and ABP_Hero. A new builder goes after whatever it looks up.
		BuildMaterials();
		BuildDoor();
		BuildHero();
		BuildHud();
		BuildHeroAnimation();
		BuildInteractableInterface();
		BuildGameMode();
		BuildHeroChild();
		BuildComponentRenderContent();
		BuildAnimationAssets();
	}
	BuildTextures();
	// The files that could be written stay on disk even when something failed, so the exit code is
	// what tells a calling script not to use them.
	if (Failures > 0)
	{
		std::fprintf(stderr, "%d problem(s); the content is incomplete\n", Failures);
		return 1;
	}
	return 0;
}
