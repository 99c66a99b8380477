/*
 * Turns fuzz input into the tool calls of one edit session. Next is the entry point: it draws one
 * maker method, which chooses a target through the ledger of assets, reads that target as it
 * stands in the editor, and fills a JSON argument object with real names mixed with distorted
 * ones. All choices come from the shared Input, so the order and number of draws decide what an
 * input means. Next also reads LastReply, since the call after an export pastes the text which
 * that export returned.
 */
#include "EditSessionDecoder.h"

#include "AnimGraphNode_Base.h"
#include "AnimGraphNode_StateMachineBase.h"
#include "AnimStateNodeBase.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimSequenceBase.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Dom/JsonValue.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialExpressionParameter.h"
#include "Materials/MaterialInstance.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "OrlixAIModule.h"
#include "OrlixAIUtils.h"
#include "UObject/UObjectHash.h"
#include "WidgetBlueprint.h"
#include <cmath>
#include <limits>

namespace
{
	using EKind = EEditSessionAssetKind;

	// The characters are written as escapes, so the literals do not depend on the encoding of the
	// source file. The last name has a code point above U+FFFF, which takes two code units where
	// TCHAR is 16 bits wide.
	const TCHAR* const NonAsciiNames[] = {TEXT("Zustand_\u00e4"), TEXT("\u72b6\u614b"), TEXT("\u0418\u0434\u0442\u0438"), TEXT("\u00c9tat"), TEXT("Run\U0001F600")};
	// Names that already mean something to the engine. "None" is the text of the empty FName, and
	// "Default__BP_Hero_C" is the form a class default object's name takes.
	const TCHAR* const InternalNames[] = {TEXT("Slot"), TEXT("Slots"), TEXT("None"), TEXT("EditorStateMachineGraph"), TEXT("BoundGraph"), TEXT("self"),
		TEXT("Transition"), TEXT("AnimGraph"), TEXT("EventGraph"), TEXT("Default__BP_Hero_C")};
	// Names in the style of project assets, two of them all in lower case. Object names in the
	// engine compare without regard to letter case, so such a spelling can meet an existing asset.
	const TCHAR* const OtherAssetNames[] = {TEXT("BP_Hero"), TEXT("M_Rock"), TEXT("ABP_Hero"), TEXT("WBP_HUD"), TEXT("mi_rock_dark"), TEXT("bp_door"),
		TEXT("SK_Hero"), TEXT("A_Walk")};
	// Names with spaces, a tab, quotes, commas, brackets and parent-folder steps, and two that
	// read as numbers. Quotes, commas and brackets are also the delimiters of pasted node text.
	const TCHAR* const OddNames[] = {TEXT(" "), TEXT(" A "), TEXT(".."), TEXT("../X"), TEXT("A B"), TEXT("A\tB"), TEXT("1"), TEXT("1e300"), TEXT("A,B"),
		TEXT("A\"B"), TEXT("A'B"), TEXT("A(B)")};
	/** The characters the engine refuses in object names, or that addresses use. */
	const TCHAR* const NameSeparators[] = {TEXT("."), TEXT(":"), TEXT("/"), TEXT("->"), TEXT("#"), TEXT("@")};
	// Counts of characters: Name builds a run of the letter N of the length drawn here.
	const int32 LongNameLengths[] = {64, 200, 252, 300, 1100};

	// Values for text arguments: plain words, numbers at and beyond what a float holds, struct
	// text whole and cut off, and fragments of pin text. "a,)b" holds the two characters with
	// which NodeTextBlock closes a LinkedTo list, so it shows whether a quoted value is kept apart
	// from the syntax around it.
	const TCHAR* const Texts[] = {TEXT(""), TEXT("1"), TEXT("0"), TEXT("-1"), TEXT("true"), TEXT("false"), TEXT("Hello"), TEXT("Hello, World"), TEXT("a,,b"),
		TEXT("a,)b"), TEXT("  two  spaces  "), TEXT("\"quoted\""), TEXT("back\\slash"), TEXT("(X=1,Y=2,Z=3)"), TEXT("(X=1,Y=2"), TEXT("PinName=\"x\""),
		TEXT("LinkedTo=(A B,)"), TEXT("1e300"), TEXT("-1e300"), TEXT("nan"), TEXT("inf"), TEXT("None"), TEXT("()"), TEXT("(A,B)"), TEXT("/Game/Materials/M_Rock"),
		TEXT("/Script/Engine.Actor"), TEXT("\u00e4\u00f6\u00fc"), TEXT("Visible"), TEXT("Collapsed")};
	// Type names in the forms a pin or field type is written in, plus an unclosed container, an
	// odd letter case and an empty text. TypeName falls back to this table when it has no project
	// type to offer.
	const TCHAR* const TypeNames[] = {TEXT("bool"), TEXT("int"), TEXT("float"), TEXT("string"), TEXT("name"), TEXT("text"), TEXT("vector"), TEXT("rotator"),
		TEXT("object:Actor"), TEXT("class:Pawn"), TEXT("struct:Vector"), TEXT("enum:ECollisionChannel"), TEXT("array<int>"), TEXT("set<name>"),
		TEXT("map<string, int>"), TEXT("array<"), TEXT("object:/Game/Blueprints/BP_Hero.BP_Hero_C"), TEXT("Int"), TEXT("")};
	// Besides ordinary folders there are ones with a parent step, a trailing slash, another letter
	// case, a dot, the bare root, another mount point and no text.
	const TCHAR* const Folders[] = {TEXT("/Game/Fuzz"), TEXT("/Game/Blueprints"), TEXT("/Game/Materials"), TEXT("/Game/Characters/Animations"),
		TEXT("/Game/Linked"), TEXT("/Game/Linked/Deeper"), TEXT("/Game/../Outside"), TEXT("/Game/Fuzz/"), TEXT("/game/blueprints"), TEXT("/Game"),
		TEXT("/Game/A.B"), TEXT("/Engine/Fuzz"), TEXT("")};

	/** The actions of each batch tool (repeated ones come up more often), and of manage_asset. */
	const TCHAR* const EditGraphActions[] = {TEXT("connect"), TEXT("connect"), TEXT("disconnect"), TEXT("set_pin_default"), TEXT("set_node_property"),
		TEXT("set_pin_visibility"), TEXT("delete_node"), TEXT("CONNECT")};
	// BlueprintOperation picks the fields by matching on these names. A new action that matches
	// none of its special branches gets just the "name" and "type" fields, so it may need a branch
	// there.
	const TCHAR* const BlueprintActions[] = {TEXT("add_variable"), TEXT("remove_variable"), TEXT("set_variable_property"), TEXT("add_function"),
		TEXT("remove_function"), TEXT("add_function_param"), TEXT("remove_function_param"), TEXT("add_macro"), TEXT("remove_macro"), TEXT("add_custom_event"),
		TEXT("add_event_dispatcher"), TEXT("remove_event_dispatcher"), TEXT("add_interface"), TEXT("remove_interface"), TEXT("set_parent_class"),
		TEXT("set_class_default"), TEXT("set_class_default"), TEXT("get_class_default")};
	// ComponentOperation matches on parts of these names: "component_property" covers the set and
	// get actions, and "material" covers both material actions.
	const TCHAR* const ComponentActions[] = {TEXT("add_component"), TEXT("remove_component"), TEXT("set_component_property"), TEXT("set_component_property"),
		TEXT("get_component_property"), TEXT("reparent_component"), TEXT("set_collision"), TEXT("set_material"), TEXT("set_post_process_material"),
		TEXT("set_animation")};
	// "Rename" differs from "rename" in its first letter alone. ManageAsset sends it as spelled,
	// while Vocabulary lowers it and so lists one entry for both.
	const TCHAR* const AssetActions[] = {TEXT("rename"), TEXT("rename"), TEXT("move"), TEXT("duplicate"), TEXT("delete"), TEXT("save"), TEXT("Rename")};
	const TCHAR* const MaterialActions[] = {TEXT("connect"), TEXT("connect"), TEXT("disconnect"), TEXT("set_property"), TEXT("delete_node")};
	const TCHAR* const WidgetActions[] = {TEXT("add_widget"), TEXT("add_widget"), TEXT("remove_widget"), TEXT("reparent_widget"), TEXT("reparent_widget"),
		TEXT("rename_widget"), TEXT("replace_widget"), TEXT("set_slot_property"), TEXT("set_widget_property"), TEXT("set_widget_property")};
	// This table has "get" in it, unlike the three animation tables below, where
	// AnimationOperation supplies "get" itself.
	const TCHAR* const StateMachineActions[] = {TEXT("get"), TEXT("add_state_machine"), TEXT("add_state"), TEXT("add_state"), TEXT("add_conduit"),
		TEXT("add_state_alias"), TEXT("add_transition"), TEXT("add_transition"), TEXT("set_transition_properties"), TEXT("delete_transition"),
		TEXT("set_entry_state"), TEXT("rename_state"), TEXT("rename_state"), TEXT("delete_state")};
	// AnimationOperation picks between this table and the two below by the class of the loaded
	// asset, and now and then ignores that class.
	const TCHAR* const MontageActions[] = {TEXT("add_slot_track"), TEXT("add_segment"), TEXT("add_segment"), TEXT("remove_segment"), TEXT("add_section"),
		TEXT("add_section"), TEXT("set_section_next"), TEXT("remove_section"), TEXT("set_sync_group")};
	const TCHAR* const SequenceActions[] = {TEXT("add_notify"), TEXT("add_notify"), TEXT("remove_notify")};
	const TCHAR* const BlendSpaceActions[] = {TEXT("set_axis"), TEXT("add_sample"), TEXT("add_sample"), TEXT("edit_sample"), TEXT("remove_sample")};

	/** Menu names insert_node knows, and a getter of a variable another Blueprint has. */
	const TCHAR* const MenuNames[] = {TEXT("Print String"), TEXT("Branch"), TEXT("Delay"), TEXT("Sequence"), TEXT("Get Actor Location"), TEXT("Make Vector"),
		TEXT("Get bIsInAir"), TEXT("Get Speed"), TEXT("Get Health"), TEXT("Set Health"), TEXT("Get bIsOpen"), TEXT("Cast To BP_Hero"), TEXT("Print Text"),
		TEXT("For Each Loop"), TEXT("Is Valid"), TEXT("print string"), TEXT("")};
	const TCHAR* const NodeProperties[] = {TEXT("NodeComment"), TEXT("bCommentBubbleVisible"), TEXT("EditorStateMachineGraph"), TEXT("BoundGraph"),
		TEXT("CustomFunctionName"), TEXT("FunctionReference"), TEXT("VariableReference"), TEXT("NodePosX"), TEXT("NodeGuid"), TEXT("Slot"), TEXT("bDefaultsToPureFunc"),
		TEXT("EnabledState"), TEXT("Node"), TEXT("Result"), TEXT("CrossfadeDuration"), TEXT("Nope")};
	// BlueprintOperation adds these to the variables of the Blueprint at hand, so a default can be
	// asked for on an inherited native property, on a component, or on a variable that another
	// class has.
	const TCHAR* const ClassDefaultProperties[] = {TEXT("Health"), TEXT("MaxHealth"), TEXT("bIsOpen"), TEXT("Speed"), TEXT("bIsInAir"), TEXT("bCanBeDamaged"),
		TEXT("InitialLifeSpan"), TEXT("Tags"), TEXT("JumpMaxCount"), TEXT("bHidden"), TEXT("DefaultPawnClass"), TEXT("CharacterMovement"), TEXT("Mesh"),
		TEXT("PrimaryActorTick"), TEXT("RootComponent"), TEXT("health")};
	const TCHAR* const VariableProperties[] = {TEXT("category"), TEXT("replication"), TEXT("replication_condition"), TEXT("expose_on_spawn"), TEXT("save_game"),
		TEXT("blueprint_read_only"), TEXT("instance_editable"), TEXT("transient"), TEXT("config"), TEXT("container_type"), TEXT("Nope")};
	const TCHAR* const ComponentClasses[] = {TEXT("StaticMeshComponent"), TEXT("PointLightComponent"), TEXT("SceneComponent"), TEXT("SpringArmComponent"),
		TEXT("CameraComponent"), TEXT("BoxComponent"), TEXT("/Script/Engine.SceneComponent"), TEXT("ActorComponent"), TEXT("Actor"), TEXT("Nope")};
	const TCHAR* const ComponentProperties[] = {TEXT("RelativeLocation"), TEXT("RelativeRotation"), TEXT("RelativeScale3D"), TEXT("bVisible"), TEXT("ComponentTags"),
		TEXT("TargetArmLength"), TEXT("Intensity"), TEXT("AttachParent"), TEXT("Mobility"), TEXT("MaxWalkSpeed"), TEXT("OverrideMaterials"), TEXT("Nope")};
	const TCHAR* const AssetTypes[] = {TEXT("Blueprint"), TEXT("WidgetBlueprint"), TEXT("UserDefinedStruct"), TEXT("UserDefinedEnum"), TEXT("Material"),
		TEXT("MaterialFunction"), TEXT("AnimBlueprint"), TEXT("AnimMontage"), TEXT("AnimComposite"), TEXT("BlendSpace"), TEXT("BlendSpace1D"),
		TEXT("AimOffsetBlendSpace"), TEXT("AimOffsetBlendSpace1D"), TEXT("AnimSequence"), TEXT("blueprint")};
	// Short native names, a script path and generated class paths. The same table serves as parent
	// class for new assets and for reparenting, and as a class to inspect.
	const TCHAR* const ParentClasses[] = {TEXT("Actor"), TEXT("Character"), TEXT("Pawn"), TEXT("/Script/Engine.Actor"), TEXT("/Game/Blueprints/BP_Hero.BP_Hero_C"),
		TEXT("/Game/Blueprints/BP_HeroScout.BP_HeroScout_C"), TEXT("AnimInstance"), TEXT("UserWidget"), TEXT("Object"), TEXT("")};
	const TCHAR* const ExpressionClasses[] = {TEXT("Multiply"), TEXT("Add"), TEXT("Constant"), TEXT("Constant3Vector"), TEXT("ScalarParameter"),
		TEXT("VectorParameter"), TEXT("TextureSample"), TEXT("OneMinus"), TEXT("LinearInterpolate"), TEXT("StaticSwitchParameter"), TEXT("TextureCoordinate"),
		TEXT("MaterialFunctionCall"), TEXT("Nope")};
	// Inputs of the material itself (BaseColor, Roughness) stand beside inputs of expressions (A,
	// B, Alpha), because connect operations draw both of their input fields from this one table.
	const TCHAR* const MaterialInputs[] = {TEXT("BaseColor"), TEXT("EmissiveColor"), TEXT("Roughness"), TEXT("Metallic"), TEXT("Opacity"), TEXT("Normal"),
		TEXT("WorldPositionOffset"), TEXT("A"), TEXT("B"), TEXT("Alpha"), TEXT("Coordinates"), TEXT("True"), TEXT("False"), TEXT("Input"), TEXT("")};
	// MaterialOperation tests each of these against the class of the chosen expression and prefers
	// the ones found there.
	const TCHAR* const ExpressionProperties[] = {TEXT("R"), TEXT("Constant"), TEXT("ConstA"), TEXT("ConstB"), TEXT("ParameterName"), TEXT("DefaultValue"),
		TEXT("Texture"), TEXT("Desc"), TEXT("Material"), TEXT("Function"), TEXT("CoordinateIndex"), TEXT("Nope")};
	const TCHAR* const WidgetClasses[] = {TEXT("CanvasPanel"), TEXT("VerticalBox"), TEXT("HorizontalBox"), TEXT("Overlay"), TEXT("GridPanel"), TEXT("Border"),
		TEXT("Button"), TEXT("TextBlock"), TEXT("ScrollBox"), TEXT("SizeBox"), TEXT("Image"), TEXT("Spacer"), TEXT("NamedSlot"), TEXT("/Game/UI/WBP_HUD"),
		TEXT("Widget"), TEXT("Nope")};
	// Keys of widgets and keys of slots in one table, so either kind of set operation can get a
	// key meant for the other. WidgetValue chooses the value by the key's spelling, and a new key
	// that it does not know gets a number.
	const TCHAR* const WidgetKeys[] = {TEXT("Slot"), TEXT("Slots"), TEXT("Text"), TEXT("Visibility"), TEXT("RenderOpacity"), TEXT("bIsEnabled"),
		TEXT("ColorAndOpacity"), TEXT("position"), TEXT("size"), TEXT("alignment"), TEXT("anchors"), TEXT("auto_size"), TEXT("z_order"), TEXT("padding"),
		TEXT("h_align"), TEXT("v_align"), TEXT("size_rule"), TEXT("fill"), TEXT("row"), TEXT("column_span"), TEXT("Content"), TEXT("Nope")};
	/** Words the slot keys read (alignments and sizing rules, in either letter case) and ones they refuse. */
	const TCHAR* const SlotWords[] = {TEXT("Left"), TEXT("Center"), TEXT("Right"), TEXT("Top"), TEXT("Bottom"), TEXT("Fill"), TEXT("fill"), TEXT("Automatic"),
		TEXT("Nope")};
	/** Notify classes by each form the tool resolves (a native name, a script path, a notify Blueprint's package or class path) and ones it refuses. */
	const TCHAR* const NotifyClasses[] = {TEXT("AnimNotify_PlaySound"), TEXT("AnimNotifyState_Trail"), TEXT("/Script/Engine.AnimNotify_PlaySound"), TEXT("AnimNotify"),
		TEXT("/Game/Characters/Animations/AN_Footstep"), TEXT("/Game/Characters/Animations/AN_Footstep.AN_Footstep_C"), TEXT("Actor"), TEXT("")};
	const TCHAR* const SearchClassFilters[] = {TEXT(""), TEXT("Blueprint"), TEXT("Material"), TEXT("AnimBlueprint"), TEXT("WidgetBlueprint"), TEXT("Class"),
		TEXT("BlueprintGeneratedClass"), TEXT("Nope")};

	// Returns the base value type, so the result can stand in a conditional or an array beside
	// Value() and Number().
	TSharedPtr<FJsonValue> StringValue(const FString& Text)
	{
		return MakeShared<FJsonValueString>(Text);
	}

	// Starts one entry of a batch. Callers add the fields of the action to the returned object
	// afterwards.
	TSharedPtr<FJsonObject> Operation(const TCHAR* Action)
	{
		TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("action"), Action);
		return Object;
	}

	// The call shares the argument object rather than copying it, so fields added later through
	// Call.Args or through the caller's pointer reach the same object. Both flags of the call stay
	// false here; Next sets them.
	FEditSessionCall MakeCall(const TCHAR* Tool, const TSharedPtr<FJsonObject>& Args)
	{
		FEditSessionCall Call;
		Call.Tool = Tool;
		Call.Args = Args;
		return Call;
	}

	// Wraps the operations under "operations" beside the target. Callers that need more top-level
	// fields, such as "graph" or "atomic", add them to Call.Args on the result.
	FEditSessionCall BatchCall(const TCHAR* Tool, const TCHAR* TargetField, const FString& Target, const TArray<TSharedPtr<FJsonObject>>& Operations)
	{
		TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TargetField, Target);
		TArray<TSharedPtr<FJsonValue>> Values;
		for (const TSharedPtr<FJsonObject>& Object : Operations)
		{
			Values.Add(MakeShared<FJsonValueObject>(Object));
		}
		Args->SetArrayField(TEXT("operations"), Values);
		return MakeCall(Tool, Args);
	}

	// 32 hexadecimal digits without separators, the form in which pasted pin text names the pin at
	// the far end of a link.
	FString GuidText(const FGuid& Guid)
	{
		return Guid.ToString(EGuidFormats::Digits);
	}

	// Spells a name in another letter case. "BP_Hero" becomes "BP_HERO" for kind 0, "bp_hero" for
	// kind 1 and "bP_Hero" for any other kind. A name without cased letters can come back
	// unchanged.
	FString CaseVariant(const FString& Name, int32 Kind)
	{
		// The default case below reads the first character, which an empty name does not have.
		if (Name.IsEmpty())
		{
			return Name;
		}
		switch (Kind)
		{
		case 0:
			return Name.ToUpper();
		case 1:
			return Name.ToLower();
		default:
		{
			FString Flipped = Name;
			Flipped[0] = FChar::IsUpper(Flipped[0]) ? FChar::ToLower(Flipped[0]) : FChar::ToUpper(Flipped[0]);
			return Flipped;
		}
		}
	}

	// Lists the graphs of a Blueprint without null entries, so callers may dereference each one.
	// The list includes graphs nested in nodes, such as state machine graphs: callers that want
	// member graphs must drop those whose outer is a node. Blueprint must not be null.
	TArray<UEdGraph*> TopGraphs(const UBlueprint* Blueprint)
	{
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		Graphs.RemoveAll([](const UEdGraph* Graph) { return !Graph; });
		return Graphs;
	}
}

// --- Arguments -----------------------------------------------------------------------------------------------------

FString FEditSessionDecoder::Name(const TArray<FString>& Real)
{
	// Drawn before the form is chosen, so a real name is used up even when the result does not
	// need one. "New" stands in when there is no real name.
	const FString Known = Input.PickOf(Real, TEXT("New"));
	// Of the 16 values, 10 to 15 return the name as it is, so a bit more than a third of the
	// results are undistorted. Each of the values 0 to 7 gives one kind of distortion, and 8 and 9
	// give a new name.
	switch (Input.Below(16))
	{
	case 0:
		return FString();
	case 1:
		return CaseVariant(Known, Input.Below(3));
	case 2:
		// For example "BP_Hero" becomes "BP_Hero.X" or "BP_Hero->X", which a tool could read as an
		// address of something inside BP_Hero.
		return Known + Input.Pick(NameSeparators) + TEXT("X");
	case 3:
		return FString::ChrN(LongNameLengths[Input.Below(UE_ARRAY_COUNT(LongNameLengths))], TEXT('N'));
	case 4:
		return Input.Pick(NonAsciiNames);
	case 5:
		return Input.Pick(InternalNames);
	case 6:
		return Input.Pick(OtherAssetNames);
	case 7:
		return Input.Pick(OddNames);
	case 8:
	case 9:
		// Just four names, New0 to New3, so that later calls in a session often meet a name which
		// an earlier call has made.
		return FString::Printf(TEXT("New%d"), Input.Below(4));
	default:
		return Known;
	}
}

FString FEditSessionDecoder::Text()
{
	return Input.Pick(Texts);
}

// Gives a number as a JSON value, from ordinary ones to ones no target type can hold. 2147483648
// and -2147483649 lie one step outside the int32 range, 1e300 is beyond a float, and 1e-40 is
// below a float's smallest normal value. The infinities and NaN turn into null once the call goes
// through JSON text.
TSharedPtr<FJsonValue> FEditSessionDecoder::Number()
{
	static const double Numbers[] = {0.0, 1.0, -1.0, 0.25, 0.5, 2.0, 50.0, 999.0, -5.0, 1e300, -1e300, std::numeric_limits<double>::infinity(),
		-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 2147483648.0, -2147483649.0, 1e-40, 100.0};
	return MakeShared<FJsonValueNumber>(Numbers[Input.Below(UE_ARRAY_COUNT(Numbers))]);
}

// Gives a value of any JSON shape, for fields whose type the tool has to check. Of five draws, two
// give text and one each a number, a boolean and an array.
TSharedPtr<FJsonValue> FEditSessionDecoder::Value()
{
	switch (Input.Below(5))
	{
	case 0:
		return Number();
	case 1:
		return MakeShared<FJsonValueBoolean>(Input.OneIn(2));
	case 2:
	{
		TArray<TSharedPtr<FJsonValue>> Items;
		// The count is drawn once, before the loop, and gives 0 to 4 items, so the empty array is
		// among the results.
		for (int32 Count = Input.Below(5); Count > 0; --Count)
		{
			Items.Add(Number());
		}
		return MakeShared<FJsonValueArray>(Items);
	}
	default:
		return StringValue(Text());
	}
}

// Names an asset of one of the wanted kinds in one of the spellings a tool may be given. The
// result is an argument rather than a checked path: several forms need not resolve, so callers
// have to cope with a failed lookup.
FString FEditSessionDecoder::AssetPath(std::initializer_list<EEditSessionAssetKind> Kinds)
{
	TArray<FString> Packages = Ledger.PackagesOf(Kinds);
	// The whole ledger is added when no asset of the wanted kinds exists, and now and then anyway,
	// to hand a tool an asset of the wrong kind. It is added to the wanted packages, which
	// therefore count twice: with 2 wanted out of 10 assets the list has 12 entries, 4 of them
	// wanted.
	if (Packages.IsEmpty() || Input.OneIn(24))
	{
		for (const FEditSessionAsset& Asset : Ledger.Assets)
		{
			Packages.Add(Asset.Package);
		}
	}
	const FString Package = Input.PickOf(Packages, TEXT("/Game/Nothing/Here"));
	const FString ShortName = FPackageName::GetShortName(Package);
	// Six of the 16 values give the full object path, five give the bare package (11 to 15), and
	// the values 1 to 5 give one odd form each.
	switch (Input.Below(16))
	{
	case 0:
	case 6:
	case 7:
	case 8:
	case 9:
	case 10:
		// Object path: "/Game/Blueprints/BP_Hero" becomes "/Game/Blueprints/BP_Hero.BP_Hero".
		return Package + TEXT(".") + ShortName;
	case 1:
		return Package.ToLower();
	case 2:
		// A path that steps up and back down into the same folder: "/Game/Blueprints/BP_Hero"
		// becomes "/Game/Blueprints/../Blueprints/BP_Hero". It names the same place, yet compares
		// unequal as text.
		return FPackageName::GetLongPackagePath(Package) + TEXT("/../") + FPaths::GetBaseFilename(FPackageName::GetLongPackagePath(Package)) + TEXT("/") + ShortName;
	case 3:
		// The path of the generated class, in which a Blueprint asset ends in "_C". For other
		// kinds of asset it is just a wrong path.
		return Package + TEXT(".") + ShortName + TEXT("_C");
	case 4:
		// The same short name in another folder, so a lookup that goes by short name alone would
		// take one for the other.
		return TEXT("/Game/Linked/") + ShortName;
	case 5:
		// The short name with no folder at all.
		return ShortName;
	default:
		return Package;
	}
}

// One time in three the folder of an existing asset, for example "/Game/Materials" for
// "/Game/Materials/M_Rock", so that new assets land beside old ones and can collide with them.
FString FEditSessionDecoder::Folder()
{
	if (Input.OneIn(3))
	{
		return FPackageName::GetLongPackagePath(Input.PickOf(Ledger.PackagesOf({EKind::Blueprint, EKind::Material, EKind::Montage}), TEXT("/Game/Fuzz")));
	}
	return Input.Pick(Folders);
}

FString FEditSessionDecoder::TypeName()
{
	// Now and then a structure, enumeration or Blueprint of the project, one the session may have made.
	static const TCHAR* const Kinds[] = {TEXT("struct:"), TEXT("enum:"), TEXT("object:"), TEXT("class:")};
	// Values 0 to 3 ask for a type made in the project, in the order of Kinds; 4 to 7 leave the
	// package empty and lead to the fixed table.
	const int32 Kind = Input.Below(8);
	const FString Package = Kind < 4 ? Input.PickOf(Ledger.PackagesOf({Kind == 0 ? EKind::Structure : Kind == 1 ? EKind::Enumeration : EKind::Blueprint})) : FString();
	// Also taken when the project has no asset of the kind drawn. Past this point Kind is below 4,
	// which keeps the read of Kinds within its bounds.
	if (Package.IsEmpty())
	{
		return Input.Pick(TypeNames);
	}
	const FString ObjectPath = Package + TEXT(".") + FPackageName::GetShortName(Package);
	// A structure or enumeration is named by its own object, for example
	// "struct:/Game/Fuzz/New1.New1". A Blueprint is named by its generated class, for example
	// "class:/Game/Blueprints/BP_Hero.BP_Hero_C".
	return Kinds[Kind] + (Kind < 2 ? ObjectPath : ObjectPath + TEXT("_C"));
}

// --- The project as it stands --------------------------------------------------------------------------------------

FEditSessionDecoder::FGraphChoice FEditSessionDecoder::ChooseGraph(std::initializer_list<EEditSessionAssetKind> Kinds)
{
	// The two text members are what goes into the call; the two pointers serve to pick real nodes
	// and pins for its arguments. Either pointer can be null, and the texts are sent all the same.
	FGraphChoice Choice;
	Choice.BlueprintPath = AssetPath(Kinds);
	// Looked up by the spelled path rather than by the ledger's package, so the choices below are
	// made in the Blueprint which that spelling leads to.
	Choice.Blueprint = OrlixAIUtils::FindBlueprint(Choice.BlueprintPath);
	if (!Choice.Blueprint)
	{
		return Choice;
	}
	TMap<UEdGraph*, FString> Paths;
	for (UEdGraph* Graph : TopGraphs(Choice.Blueprint))
	{
		// The recursion starts at graphs that no node owns and reaches the nested ones from there.
		// Started at a nested graph, it would record a path that lacks the parents.
		if (!Graph->GetOuter()->IsA(UEdGraphNode::StaticClass()))
		{
			OrlixAIUtils::CollectGraphsRecursive(Graph, FString(), Paths);
		}
	}
	TArray<UEdGraph*> Graphs;
	Paths.GenerateKeyArray(Graphs);
	UEdGraph* Graph = Graphs.IsEmpty() ? nullptr : Graphs[Input.Below(Graphs.Num())];
	// Half the draws address the graph by its full path, and the rest by no name, by the bare name
	// or by a distorted one. A bare name can be shared by several nested graphs, while the path
	// tells them apart.
	switch (Input.Below(6))
	{
	case 0:
		Choice.GraphArgument = FString();
		break;
	case 1:
		Choice.GraphArgument = Graph ? Graph->GetName() : FString();
		break;
	case 2:
		Choice.GraphArgument = Name({Graph ? Graph->GetName() : FString()});
		break;
	default:
		Choice.GraphArgument = Graph ? Paths[Graph] : FString();
		break;
	}
	// Resolved again from the argument instead of keeping the graph picked above: nodes and pins
	// should come from the graph that the argument leads to, and a bare or distorted name can lead
	// to another graph or to none.
	Choice.Graph = OrlixAIUtils::FindGraph(Choice.Blueprint, Choice.GraphArgument);
	return Choice;
}

// Null for a null or empty graph. Callers test the result before they read a name from it.
UEdGraphNode* FEditSessionDecoder::ChooseNode(const UEdGraph* Graph)
{
	if (!Graph || Graph->Nodes.IsEmpty())
	{
		return nullptr;
	}
	return Graph->Nodes[Input.Below(Graph->Nodes.Num())];
}

// Picks among the animation nodes alone, so that a pin visibility operation has optional pins to
// work on. The result is null when the graph is null or has no such node.
const UAnimGraphNode_Base* FEditSessionDecoder::ChooseAnimNode(const UEdGraph* Graph)
{
	TArray<const UAnimGraphNode_Base*> AnimNodes;
	// The operand of decltype is not evaluated, so a null graph is not dereferenced here; the loop
	// then runs over an empty array.
	for (const UEdGraphNode* Node : Graph ? Graph->Nodes : decltype(Graph->Nodes)())
	{
		if (const UAnimGraphNode_Base* AnimNode = Cast<UAnimGraphNode_Base>(Node))
		{
			AnimNodes.Add(AnimNode);
		}
	}
	return AnimNodes.IsEmpty() ? Cast<UAnimGraphNode_Base>(ChooseNode(Graph)) : AnimNodes[Input.Below(AnimNodes.Num())];
}

// The name of a node in the graph, distorted one time in eight. Without a node it is a name that
// looks like a node's but is not taken from the graph.
FString FEditSessionDecoder::NodeName(const UEdGraph* Graph)
{
	const UEdGraphNode* Node = ChooseNode(Graph);
	return Input.OneIn(8) ? Name({Node ? Node->GetName() : FString()}) : (Node ? Node->GetName() : FString(TEXT("K2Node_Nothing_0")));
}

// Direction is EGPD_Input or EGPD_Output. Null when the node is null or has no pin in that
// direction, so a pin that is not null implies a node that is not null; NodeTextBlock relies on
// this.
UEdGraphPin* FEditSessionDecoder::ChoosePin(const UEdGraphNode* Node, int32 Direction)
{
	TArray<UEdGraphPin*> Pins;
	for (UEdGraphPin* Pin : Node ? Node->Pins : TArray<UEdGraphPin*>())
	{
		if (Pin && Pin->Direction == Direction)
		{
			Pins.Add(Pin);
		}
	}
	return Pins.IsEmpty() ? nullptr : Pins[Input.Below(Pins.Num())];
}

// Falls back to "then" when the node has no pin in that direction, so the argument still looks
// like a pin name.
FString FEditSessionDecoder::PinName(const UEdGraphNode* Node, int32 Direction)
{
	const UEdGraphPin* Pin = ChoosePin(Node, Direction);
	const FString Real = Pin ? Pin->PinName.ToString() : FString(TEXT("then"));
	return Input.OneIn(8) ? Name({Real}) : Real;
}

// The variables this Blueprint declares itself; inherited ones are not in NewVariables. A null
// Blueprint gives an empty list, and Name then falls back to "New".
TArray<FString> FEditSessionDecoder::VariableNames(const UBlueprint* Blueprint) const
{
	TArray<FString> Names;
	for (const FBPVariableDescription& Variable : Blueprint ? Blueprint->NewVariables : TArray<FBPVariableDescription>())
	{
		Names.Add(Variable.VarName.ToString());
	}
	return Names;
}

// Names of the graphs that no node owns, such as event graphs, functions and macros. Graphs inside
// nodes are left out because they are not members of the Blueprint.
TArray<FString> FEditSessionDecoder::MemberGraphNames(const UBlueprint* Blueprint) const
{
	TArray<FString> Names;
	for (const UEdGraph* Graph : Blueprint ? TopGraphs(Blueprint) : TArray<UEdGraph*>())
	{
		if (!Graph->GetOuter()->IsA(UEdGraphNode::StaticClass()))
		{
			Names.Add(Graph->GetName());
		}
	}
	return Names;
}

// Gathers component names from three places: the Blueprint's own construction script, the objects
// directly inside the class default object, and a fixed list. The fixed list keeps the result from
// being empty even when Blueprint is null.
TArray<FString> FEditSessionDecoder::ComponentNames(const UBlueprint* Blueprint) const
{
	TArray<FString> Names;
	if (Blueprint && Blueprint->SimpleConstructionScript)
	{
		for (const USCS_Node* Node : Blueprint->SimpleConstructionScript->GetAllNodes())
		{
			Names.Add(Node->GetVariableName().ToString());
		}
	}
	// Inherited and native components, by the names the parents and the class default object give them.
	UObject* Defaults = Blueprint && Blueprint->GeneratedClass ? Blueprint->GeneratedClass->GetDefaultObject(false) : nullptr;
	// GetDefaultObject(false) does not create a missing default object, so a class that has none
	// yet adds nothing here.
	if (Defaults)
	{
		TArray<UObject*> Subobjects;
		// Takes the direct subobjects of whatever class, so names of objects that are not
		// components can be among them. A name found by both this and the construction script is
		// listed twice and is picked more often.
		GetObjectsWithOuter(Defaults, Subobjects, false);
		for (const UObject* Subobject : Subobjects)
		{
			Names.Add(Subobject->GetName());
		}
	}
	for (const TCHAR* Known : {TEXT("CameraBoom"), TEXT("FollowCamera"), TEXT("Lantern"), TEXT("Mesh"), TEXT("CharacterMovement")})
	{
		// Added if absent, so these do not gain weight when the Blueprint already has them.
		Names.AddUnique(Known);
	}
	return Names;
}

// Walks nested graphs too, because states live in the graph inside a state machine node. States of
// the same name in two machines are listed once for each.
TArray<FString> FEditSessionDecoder::StateNames(const UBlueprint* Blueprint) const
{
	TArray<FString> Names;
	for (const UEdGraph* Graph : Blueprint ? TopGraphs(Blueprint) : TArray<UEdGraph*>())
	{
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			const UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node);
			// A transition node derives from the same base class as the states, so it has to be
			// excluded by its own class.
			if (State && !Node->IsA(UAnimStateTransitionNode::StaticClass()))
			{
				Names.Add(State->GetStateName());
			}
		}
	}
	return Names;
}

// Lists each state machine graph twice, by its path from the animation graph and by its bare name,
// since a call may address it either way.
TArray<FString> FEditSessionDecoder::MachineAddresses(const UBlueprint* Blueprint) const
{
	TArray<FString> Addresses;
	TMap<UEdGraph*, FString> Paths;
	UEdGraph* AnimGraph = OrlixAIUtils::FindAnimGraph(const_cast<UBlueprint*>(Blueprint));
	OrlixAIUtils::CollectGraphsRecursive(AnimGraph, FString(), Paths);
	for (const TPair<UEdGraph*, FString>& Entry : Paths)
	{
		// A graph whose outer is a state machine node is that machine's own graph. Other nested
		// graphs, such as the one inside a state, have a different outer and are passed over.
		if (Cast<UAnimGraphNode_StateMachineBase>(Entry.Key->GetOuter()))
		{
			Addresses.Add(Entry.Value);
			Addresses.Add(Entry.Key->GetName());
		}
	}
	// The graph a new state machine goes into.
	if (AnimGraph)
	{
		Addresses.Add(AnimGraph->GetName());
	}
	return Addresses;
}

// --- Graph tools ---------------------------------------------------------------------------------------------------

/**
 * One node block of pasted text: a Print String, a custom event, a Branch or a sequence player, under a fresh name or
 * the name of a node the graph already has, its pins linked to each other's (LINK_ placeholders) and to pins of
 * existing nodes.
 */
FString FEditSessionDecoder::NodeTextBlock(const UEdGraph* Graph, int32 Serial, const TArray<FString>& PastedNames)
{
	// One pin to write out: its name, its type category, and whether it is an output. The name
	// also becomes part of the pin's LINK_ placeholder.
	struct FPinRecord
	{
		const TCHAR* Name;
		const TCHAR* Category;
		bool bOutput;
	};
	// Class path, an optional line of property text, and the pins of one kind of node. An empty
	// Fields writes no property line.
	struct FNodeTemplate
	{
		const TCHAR* Class;
		const TCHAR* Fields;
		TArray<FPinRecord> Pins;
	};
	static const FNodeTemplate Templates[] = {
		{TEXT("/Script/BlueprintGraph.K2Node_CallFunction"),
			TEXT("FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")"),
			{{TEXT("execute"), TEXT("exec"), false}, {TEXT("then"), TEXT("exec"), true}, {TEXT("InString"), TEXT("string"), false}}},
		{TEXT("/Script/BlueprintGraph.K2Node_CustomEvent"), TEXT("CustomFunctionName=\"Pasted\""), {{TEXT("then"), TEXT("exec"), true}}},
		{TEXT("/Script/BlueprintGraph.K2Node_IfThenElse"), TEXT(""),
			{{TEXT("execute"), TEXT("exec"), false}, {TEXT("Condition"), TEXT("bool"), false}, {TEXT("then"), TEXT("exec"), true}, {TEXT("else"), TEXT("exec"), true}}},
		// An animation node with optional pins, for the animation graphs: its own pins are made on paste.
		{TEXT("/Script/AnimGraph.AnimGraphNode_SequencePlayer"), TEXT(""), {}},
	};
	// Each block draws its template on its own, so a block written earlier or later can link to
	// this one without knowing which pins it has.
	const FNodeTemplate& Template = Templates[Input.Below(UE_ARRAY_COUNT(Templates))];
	FString Block = FString::Printf(TEXT("Begin Object Class=%s Name=\"%s\"\n"), Template.Class, *PastedNames[Serial]);
	if (*Template.Fields)
	{
		Block += FString::Printf(TEXT("   %s\n"), Template.Fields);
	}
	// The placeholders carry the block's index, not its name. Two blocks can have the same name
	// when both took it from one existing node, and their ids still differ.
	Block += FString::Printf(TEXT("   NodeGuid=GUID_%d\n"), Serial);
	for (const FPinRecord& Pin : Template.Pins)
	{
		FString Links;
		// Half the pins stay unlinked, a quarter link to a node already in the graph, and a
		// quarter link to a block of this paste.
		switch (Input.Below(4))
		{
		case 0:
		{
			// A pin of a node the graph has, of the other direction.
			const UEdGraphNode* Existing = ChooseNode(Graph);
			// A link joins opposite directions: an output pin of the block looks for an input of
			// the existing node, and the other way round.
			const UEdGraphPin* Target = ChoosePin(Existing, Pin.bOutput ? EGPD_Input : EGPD_Output);
			if (Target)
			{
				Links = FString::Printf(TEXT(",LinkedTo=(%s %s,)"), *Existing->GetName(), *GuidText(Target->PinId));
			}
			break;
		}
		case 1:
		{
			// May be this block itself, or one that is written later in the text; placeholders
			// make forward links possible because they need no id yet.
			const int32 Other = Input.Below(PastedNames.Num());
			// The far pin follows from the direction alone, not from the other block's template.
			// An output linked to block 1 gives LINK_1_execute even when block 1 is a custom
			// event, whose template lists no such pin.
			Links = FString::Printf(TEXT(",LinkedTo=(%s LINK_%d_%s,)"), *PastedNames[Other], Other, Pin.bOutput ? TEXT("execute") : TEXT("then"));
			break;
		}
		default:
			break;
		}
		// Half the input pins that are not execution pins get a default. The backslashes must be
		// doubled before the quotes are escaped; in the other order the backslash added for a
		// quote would itself be doubled, and the quote would end the value early.
		const FString Default = !Pin.bOutput && FCString::Strcmp(Pin.Category, TEXT("exec")) != 0 && Input.OneIn(2)
			? FString::Printf(TEXT(",DefaultValue=\"%s\""), *Text().Replace(TEXT("\\"), TEXT("\\\\")).Replace(TEXT("\""), TEXT("\\\"")))
			: FString();
		// An input pin is written without a direction. Default and Links bring their own leading
		// comma, so the line stays well formed when they are empty: the first pin of block 0 can
		// read (PinId=LINK_0_execute,PinName="execute",PinType.PinCategory="exec").
		Block += FString::Printf(TEXT("   CustomProperties Pin (PinId=LINK_%d_%s,PinName=\"%s\",%sPinType.PinCategory=\"%s\"%s%s)\n"), Serial, Pin.Name, Pin.Name,
			Pin.bOutput ? TEXT("Direction=\"EGPD_Output\",") : TEXT(""), Pin.Category, *Default, *Links);
	}
	return Block + TEXT("End Object\n");
}

FEditSessionCall FEditSessionDecoder::PasteNodeText()
{
	// Pastes one to three hand-made node blocks. All names are settled before the first block is
	// written, because a block can link to any other by name and index, including later ones.
	const FGraphChoice Choice = ChooseGraph({EKind::Blueprint, EKind::WidgetBlueprint, EKind::AnimBlueprint});
	TArray<FString> PastedNames;
	for (int32 Count = 1 + Input.Below(3); Count > 0; --Count)
	{
		// Often the name of a node the graph already has: the paste must rename it and keep its links.
		const UEdGraphNode* Existing = Input.OneIn(2) ? ChooseNode(Choice.Graph) : nullptr;
		// The number is the index of the block being added, so two invented names in one paste do
		// not clash. Names taken from existing nodes can repeat.
		PastedNames.Add(Existing ? Existing->GetName() : FString::Printf(TEXT("Pasted_%d"), PastedNames.Num()));
	}
	FString Text;
	for (int32 Serial = 0; Serial < PastedNames.Num(); ++Serial)
	{
		// Choice.Graph may be null; the blocks then carry links among themselves or none.
		Text += NodeTextBlock(Choice.Graph, Serial, PastedNames);
	}
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("blueprint"), Choice.BlueprintPath);
	Args->SetStringField(TEXT("graph"), Choice.GraphArgument);
	Args->SetStringField(TEXT("t3d"), Text);
	if (Input.OneIn(4))
	{
		Args->SetBoolField(TEXT("auto_layout"), true);
	}
	return MakeCall(TEXT("inject_t3d"), Args);
}

FEditSessionCall FEditSessionDecoder::ExportNodes()
{
	// Exports nodes and arranges for the next call to paste them. Source supplies the export's
	// arguments and can also be the place where the paste goes.
	const FGraphChoice Source = ChooseGraph({EKind::Blueprint, EKind::WidgetBlueprint, EKind::AnimBlueprint});
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("blueprint"), Source.BlueprintPath);
	Args->SetStringField(TEXT("graph"), Source.GraphArgument);
	Args->SetBoolField(TEXT("strip"), !Input.OneIn(3));
	// Without "nodes" the call names no selection, and "include_linked" is left out with it. With
	// it, one to three names are given, and the same node can be named more than once.
	if (Input.OneIn(2))
	{
		TArray<TSharedPtr<FJsonValue>> Nodes;
		for (int32 Count = 1 + Input.Below(3); Count > 0; --Count)
		{
			Nodes.Add(StringValue(NodeName(Source.Graph)));
		}
		Args->SetArrayField(TEXT("nodes"), Nodes);
		Args->SetBoolField(TEXT("include_linked"), Input.OneIn(3));
	}
	// The next call pastes what this one exported: back into the same graph, or into another graph of any Blueprint.
	PendingPaste = Input.OneIn(2) ? Source : ChooseGraph({EKind::Blueprint, EKind::WidgetBlueprint, EKind::AnimBlueprint});
	// Next tests this flag before it draws anything, so the paste directly follows the export.
	bPastePending = true;
	return MakeCall(TEXT("export_t3d"), Args);
}

// Feeds the text returned by the export back as a paste. LastReply must hold the reply to that
// export by the time Next is called again; with another reply the fallback text is used, unless
// that one has a "t3d" too.
FEditSessionCall FEditSessionDecoder::PasteExportedNodes()
{
	// Cleared first, so one export leads to one paste.
	bPastePending = false;
	FString Text;
	// An export that failed, returned no data or found no nodes still leads to a call, with a lone
	// reroute node as its text.
	if (!LastReply.Data.IsValid() || !LastReply.Data->TryGetStringField(TEXT("t3d"), Text) || Text.IsEmpty())
	{
		Text = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"Knot\"\nEnd Object\n");
	}
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	// Just the two texts of the stored choice are read. Its pointers were looked up before the
	// export ran and are not used here.
	Args->SetStringField(TEXT("blueprint"), PendingPaste.BlueprintPath);
	Args->SetStringField(TEXT("graph"), PendingPaste.GraphArgument);
	Args->SetStringField(TEXT("t3d"), Text);
	return MakeCall(TEXT("inject_t3d"), Args);
}

// Builds one operation, with node and pin names taken from the graph as it is now. Graph may be
// null, in which case the names are made up.
TSharedPtr<FJsonObject> FEditSessionDecoder::EditGraphOperation(const UEdGraph* Graph)
{
	const TCHAR* Action = Input.Pick(EditGraphActions);
	TSharedPtr<FJsonObject> Result = Operation(Action);
	// "connect" is compared without letter case because the table also holds "CONNECT", which
	// needs the same fields.
	if (FCString::Stricmp(Action, TEXT("connect")) == 0 || FCString::Strcmp(Action, TEXT("disconnect")) == 0)
	{
		const UEdGraphNode* Source = ChooseNode(Graph);
		// An output pin, since source_pin is the output side of a wire.
		const UEdGraphPin* SourcePin = ChoosePin(Source, EGPD_Output);
		// A disconnect usually names a wire that exists.
		const UEdGraphPin* Linked = SourcePin && !SourcePin->LinkedTo.IsEmpty() && FCString::Strcmp(Action, TEXT("disconnect")) == 0
			? SourcePin->LinkedTo[Input.Below(SourcePin->LinkedTo.Num())]
			: nullptr;
		// For an existing wire the target is the owner of the pin at its far end, so source and
		// target describe the same link. Otherwise the target is any node of the graph, possibly
		// the source itself.
		const UEdGraphNode* Target = Linked ? Linked->GetOwningNodeUnchecked() : ChooseNode(Graph);
		Result->SetStringField(TEXT("source_node"), Source ? Source->GetName() : NodeName(Graph));
		// One time in eight PinName draws again, and its result can be another output of the node
		// or a distorted name. This holds for a disconnect too, so some of those miss the wire.
		Result->SetStringField(TEXT("source_pin"), SourcePin && !Input.OneIn(8) ? SourcePin->PinName.ToString() : PinName(Source, EGPD_Output));
		Result->SetStringField(TEXT("target_node"), Target ? Target->GetName() : NodeName(Graph));
		Result->SetStringField(TEXT("target_pin"), Linked ? Linked->PinName.ToString() : PinName(Target, EGPD_Input));
		return Result;
	}
	if (FCString::Strcmp(Action, TEXT("set_pin_visibility")) == 0)
	{
		// The pins an animation node can show or hide are its optional properties, shown or not.
		const UAnimGraphNode_Base* AnimNode = ChooseAnimNode(Graph);
		TArray<FString> Properties;
		for (const FOptionalPinFromProperty& Optional : AnimNode ? AnimNode->ShowPinForProperties : TArray<FOptionalPinFromProperty>())
		{
			Properties.Add(Optional.PropertyName.ToString());
		}
		Result->SetStringField(TEXT("node"), AnimNode && !Input.OneIn(8) ? AnimNode->GetName() : NodeName(Graph));
		// A node without optional properties, or no animation node at all, falls back to an input
		// pin's name, so the field is filled in any case.
		Result->SetStringField(TEXT("property"), Properties.IsEmpty() ? PinName(AnimNode, EGPD_Input) : Name(Properties));
		Result->SetBoolField(TEXT("visible"), Input.OneIn(2));
		return Result;
	}
	// The three remaining actions all address one node, and "delete_node" needs nothing more.
	const UEdGraphNode* Node = ChooseNode(Graph);
	Result->SetStringField(TEXT("node"), Node && !Input.OneIn(8) ? Node->GetName() : NodeName(Graph));
	if (FCString::Strcmp(Action, TEXT("set_pin_default")) == 0)
	{
		Result->SetStringField(TEXT("pin"), PinName(Node, EGPD_Input));
		// Mostly text, the form in which a pin keeps its default; one time in four any JSON shape,
		// to meet the tool's type check.
		Result->SetField(TEXT("value"), Input.OneIn(4) ? Value() : StringValue(Text()));
	}
	else if (FCString::Strcmp(Action, TEXT("set_node_property")) == 0)
	{
		Result->SetStringField(TEXT("property"), Input.Pick(NodeProperties));
		Result->SetField(TEXT("value"), Value());
	}
	return Result;
}

// All operations of a batch are chosen before the first one runs. A later operation can therefore
// name a node or a wire that an earlier one has removed; the same holds for the other batch
// makers.
FEditSessionCall FEditSessionDecoder::EditGraph()
{
	const FGraphChoice Choice = ChooseGraph({EKind::Blueprint, EKind::WidgetBlueprint, EKind::AnimBlueprint});
	TArray<TSharedPtr<FJsonObject>> Operations;
	for (int32 Count = 1 + Input.Below(3); Count > 0; --Count)
	{
		Operations.Add(EditGraphOperation(Choice.Graph));
	}
	FEditSessionCall Call = BatchCall(TEXT("edit_graph"), TEXT("blueprint"), Choice.BlueprintPath, Operations);
	// BatchCall knows one target field, so the graph is added to the shared argument object here.
	Call.Args->SetStringField(TEXT("graph"), Choice.GraphArgument);
	if (Input.OneIn(4))
	{
		Call.Args->SetBoolField(TEXT("atomic"), true);
	}
	return Call;
}

// Inserts one node by its menu name, with up to two wires to nodes already in the graph.
FEditSessionCall FEditSessionDecoder::InsertNode()
{
	const FGraphChoice Choice = ChooseGraph({EKind::Blueprint, EKind::WidgetBlueprint, EKind::AnimBlueprint});
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("blueprint"), Choice.BlueprintPath);
	Args->SetStringField(TEXT("graph"), Choice.GraphArgument);
	// A getter of any variable of any loaded Blueprint, or a menu name.
	const TArray<FString> Variables = VariableNames(OrlixAIUtils::FindBlueprint(AssetPath({EKind::Blueprint, EKind::AnimBlueprint})));
	// The draw comes before the test for variables, so it is made whether or not there are any.
	Args->SetStringField(TEXT("node"), Input.OneIn(3) && !Variables.IsEmpty() ? TEXT("Get ") + Input.PickOf(Variables) : FString(Input.Pick(MenuNames)));
	for (const TCHAR* Side : {TEXT("connect_from"), TEXT("connect_to")})
	{
		if (Input.OneIn(2))
		{
			const UEdGraphNode* Node = ChooseNode(Choice.Graph);
			TSharedPtr<FJsonObject> End = MakeShared<FJsonObject>();
			End->SetStringField(TEXT("node"), Node ? Node->GetName() : NodeName(Choice.Graph));
			// The wire that comes from an existing node starts at an output of it, and the wire
			// that goes to an existing node ends at an input.
			End->SetStringField(TEXT("pin"), PinName(Node, FCString::Strcmp(Side, TEXT("connect_from")) == 0 ? EGPD_Output : EGPD_Input));
			Args->SetObjectField(Side, End);
		}
	}
	return MakeCall(TEXT("insert_node"), Args);
}

FEditSessionCall FEditSessionDecoder::LayoutGraph()
{
	const FGraphChoice Choice = ChooseGraph({EKind::Blueprint, EKind::WidgetBlueprint, EKind::AnimBlueprint});
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("blueprint"), Choice.BlueprintPath);
	Args->SetStringField(TEXT("graph"), Choice.GraphArgument);
	if (Input.OneIn(3))
	{
		// A selection of a single node; without it the call names no nodes.
		Args->SetArrayField(TEXT("nodes"), {StringValue(NodeName(Choice.Graph))});
	}
	Args->SetBoolField(TEXT("reroute"), Input.OneIn(2));
	Args->SetBoolField(TEXT("group"), Input.OneIn(2));
	return MakeCall(TEXT("layout_graph"), Args);
}

FEditSessionCall FEditSessionDecoder::Compile()
{
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("blueprint"), AssetPath({EKind::Blueprint, EKind::AnimBlueprint, EKind::WidgetBlueprint}));
	return MakeCall(TEXT("compile"), Args);
}

FEditSessionCall FEditSessionDecoder::ReadBlueprint()
{
	const FGraphChoice Choice = ChooseGraph({EKind::Blueprint, EKind::WidgetBlueprint, EKind::AnimBlueprint});
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("blueprint"), Choice.BlueprintPath);
	Args->SetStringField(TEXT("graph"), Choice.GraphArgument);
	// Both tools get the same arguments, including the graph, so one choice serves either.
	return MakeCall(Input.OneIn(2) ? TEXT("describe_graph") : TEXT("blueprint_overview"), Args);
}

FEditSessionCall FEditSessionDecoder::SearchNodes()
{
	const FGraphChoice Choice = ChooseGraph({EKind::Blueprint, EKind::WidgetBlueprint, EKind::AnimBlueprint});
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("query"), Input.Pick(MenuNames));
	Args->SetStringField(TEXT("blueprint"), Choice.BlueprintPath);
	if (Input.OneIn(2))
	{
		Args->SetStringField(TEXT("graph"), Choice.GraphArgument);
	}
	Args->SetBoolField(TEXT("include_pins"), Input.OneIn(2));
	if (Input.OneIn(2))
	{
		// Any number, so the limit can be zero, negative, a fraction or beyond int32, and an
		// infinity or NaN arrives as null.
		Args->SetField(TEXT("limit"), Number());
	}
	return MakeCall(TEXT("search_nodes"), Args);
}

FEditSessionCall FEditSessionDecoder::InspectClass()
{
	static const TCHAR* const Filters[] = {TEXT("all"), TEXT("properties"), TEXT("functions"), TEXT("Nope")};
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	// The suffix turns an object path into a class path, as in "/Game/Blueprints/BP_Hero.BP_Hero"
	// plus "_C". On the other spellings of AssetPath the result often names no class.
	Args->SetStringField(TEXT("class_name"), Input.OneIn(2) ? FString(Input.Pick(ParentClasses)) : AssetPath({EKind::Blueprint, EKind::AnimBlueprint}) + TEXT("_C"));
	Args->SetStringField(TEXT("filter"), Input.Pick(Filters));
	if (Input.OneIn(2))
	{
		Args->SetStringField(TEXT("query"), Name({TEXT("Health"), TEXT("Location")}));
	}
	return MakeCall(TEXT("inspect_class"), Args);
}

FEditSessionCall FEditSessionDecoder::GetReferences()
{
	static const TCHAR* const Directions[] = {TEXT("dependencies"), TEXT("referencers"), TEXT("both"), TEXT("Nope")};
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("asset_path"), AssetPath({EKind::Blueprint, EKind::Material, EKind::MaterialInstance, EKind::AnimBlueprint, EKind::WidgetBlueprint}));
	Args->SetStringField(TEXT("direction"), Input.Pick(Directions));
	Args->SetBoolField(TEXT("recursive"), Input.OneIn(2));
	if (Input.OneIn(2))
	{
		Args->SetField(TEXT("limit"), Number());
	}
	return MakeCall(TEXT("get_references"), Args);
}

FEditSessionCall FEditSessionDecoder::ReadSourceOrLogs()
{
	static const TCHAR* const Modes[] = {TEXT("find"), TEXT("outline"), TEXT("raw"), TEXT("Nope")};
	static const TCHAR* const Scopes[] = {TEXT("project"), TEXT("engine"), TEXT("plugins")};
	static const TCHAR* const Levels[] = {TEXT("error"), TEXT("warning"), TEXT("display"), TEXT("all"), TEXT("verbose")};
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	// Two tools share this maker. They have "pattern" in common, but the other fields differ, so
	// the log call returns before the source fields are set.
	if (Input.OneIn(2))
	{
		Args->SetStringField(TEXT("level"), Input.Pick(Levels));
		Args->SetStringField(TEXT("pattern"), Text());
		Args->SetField(TEXT("lines"), Number());
		return MakeCall(TEXT("read_logs"), Args);
	}
	Args->SetStringField(TEXT("mode"), Input.Pick(Modes));
	Args->SetStringField(TEXT("scope"), Input.Pick(Scopes));
	// File name fragments and files of the project's source, and the project file, which is no source.
	static const TCHAR* const Patterns[] = {TEXT("Pickup"), TEXT("*.h"), TEXT("Demo*.cpp"), TEXT("Health")};
	Args->SetStringField(TEXT("pattern"), Input.OneIn(2) ? FString(Input.Pick(Patterns)) : Text());
	Args->SetStringField(TEXT("file"), Name({TEXT("DemoProject/DemoPickup.h"), TEXT("DemoProject/DemoPickup.cpp"), TEXT("DemoProject.uproject")}));
	if (Input.OneIn(3))
	{
		Args->SetStringField(TEXT("query"), Name({TEXT("Pickup"), TEXT("Health")}));
	}
	return MakeCall(TEXT("read_source"), Args);
}

FEditSessionCall FEditSessionDecoder::ReadMaterial()
{
	// The three tools take the same single argument. One of them compiles, so this maker covers
	// more than reading.
	static const TCHAR* const Tools[] = {TEXT("describe_material"), TEXT("material_overview"), TEXT("compile_material")};
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("material"), AssetPath({EKind::Material, EKind::MaterialInstance}));
	return MakeCall(Input.Pick(Tools), Args);
}

FEditSessionCall FEditSessionDecoder::ReadWidget()
{
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("widget"), AssetPath({EKind::WidgetBlueprint}));
	return MakeCall(Input.OneIn(2) ? TEXT("describe_widget") : TEXT("widget_overview"), Args);
}

// --- Blueprint structure and components ----------------------------------------------------------------------------

TSharedPtr<FJsonObject> FEditSessionDecoder::BlueprintOperation(const UBlueprint* Blueprint)
{
	// Picks an action and fills in the fields its kind reads. Blueprint may be null: the name
	// lists are then empty, and Name falls back to made-up names.
	const TCHAR* Action = Input.Pick(BlueprintActions);
	TSharedPtr<FJsonObject> Result = Operation(Action);
	const FString ActionText(Action);
	// Variables and graphs share one list, so an added variable can collide with a function's
	// name, and a remove operation can name a member of the wrong kind.
	TArray<FString> Members = VariableNames(Blueprint);
	Members.Append(MemberGraphNames(Blueprint));
	// The longer names are tested as prefixes, so plain "add_function" and "remove_function" do
	// not match and go on to the last branch.
	if (ActionText.StartsWith(TEXT("add_function_param")) || ActionText.StartsWith(TEXT("remove_function_param")))
	{
		Result->SetStringField(TEXT("function"), Name(MemberGraphNames(Blueprint)));
		Result->SetStringField(TEXT("param_name"), Name({TEXT("Amount"), TEXT("Target")}));
		Result->SetStringField(TEXT("type"), TypeName());
		Result->SetStringField(TEXT("direction"), Input.OneIn(2) ? TEXT("input") : TEXT("output"));
	}
	else if (ActionText.Contains(TEXT("interface")))
	{
		static const TCHAR* const Interfaces[] = {TEXT("/Game/Blueprints/BPI_Interactable"), TEXT("BPI_Interactable"), TEXT("/Game/Blueprints/BPI_Interactable.BPI_Interactable_C"),
			TEXT("/Game/Blueprints/BP_Door"), TEXT("Nope")};
		Result->SetStringField(TEXT("interface_path"), Input.Pick(Interfaces));
	}
	else if (ActionText == TEXT("set_parent_class"))
	{
		Result->SetStringField(TEXT("parent_class_path"), Input.Pick(ParentClasses));
	}
	else if (ActionText.Contains(TEXT("class_default")))
	{
		TArray<FString> Properties = VariableNames(Blueprint);
		for (const TCHAR* Property : ClassDefaultProperties)
		{
			Properties.Add(Property);
		}
		// Setting always names a property. Reading leaves it out half the time, which tests the
		// call without one.
		if (ActionText != TEXT("get_class_default") || Input.OneIn(2))
		{
			Result->SetStringField(TEXT("property"), Input.PickOf(Properties));
		}
		Result->SetStringField(TEXT("value"), Text());
	}
	else
	{
		// The branch for variables, functions, macros, events and dispatchers. "type" is set for
		// all of them, also where the action has no type to read.
		Result->SetStringField(TEXT("name"), Name(Members));
		Result->SetStringField(TEXT("type"), TypeName());
		if (ActionText == TEXT("add_variable") && Input.OneIn(2))
		{
			Result->SetStringField(TEXT("default_value"), Text());
		}
		if (ActionText == TEXT("set_variable_property"))
		{
			Result->SetStringField(TEXT("property"), Input.Pick(VariableProperties));
			Result->SetStringField(TEXT("value"), Text());
		}
		if (ActionText == TEXT("add_function") || ActionText == TEXT("add_custom_event") || ActionText == TEXT("add_event_dispatcher"))
		{
			TArray<TSharedPtr<FJsonValue>> Params;
			// None, one or two parameters. Their names come from one real name, so two parameters
			// of the same operation can both be called "Amount".
			for (int32 Count = Input.Below(3); Count > 0; --Count)
			{
				TSharedPtr<FJsonObject> Param = MakeShared<FJsonObject>();
				Param->SetStringField(TEXT("name"), Name({TEXT("Amount")}));
				Param->SetStringField(TEXT("type"), TypeName());
				Params.Add(MakeShared<FJsonValueObject>(Param));
			}
			// The same list goes under "inputs" for a function, and under "params" for an event or
			// a dispatcher.
			Result->SetArrayField(ActionText == TEXT("add_function") ? TEXT("inputs") : TEXT("params"), Params);
		}
	}
	return Result;
}

FEditSessionCall FEditSessionDecoder::ManageBlueprint()
{
	const FString Path = AssetPath({EKind::Blueprint, EKind::AnimBlueprint, EKind::WidgetBlueprint});
	// Looked up once and shared by the operations; it can be null when the path is a spelling that
	// does not resolve.
	const UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(Path);
	TArray<TSharedPtr<FJsonObject>> Operations;
	for (int32 Count = 1 + Input.Below(3); Count > 0; --Count)
	{
		Operations.Add(BlueprintOperation(Blueprint));
	}
	return BatchCall(TEXT("manage_blueprint"), TEXT("blueprint"), Path, Operations);
}

// Fills in the fields of one component action. "remove_component" matches no branch below, as it
// needs nothing beyond the name.
TSharedPtr<FJsonObject> FEditSessionDecoder::ComponentOperation(const UBlueprint* Blueprint)
{
	const TCHAR* Action = Input.Pick(ComponentActions);
	TSharedPtr<FJsonObject> Result = Operation(Action);
	const TArray<FString> Components = ComponentNames(Blueprint);
	Result->SetStringField(TEXT("name"), Name(Components));
	const FString ActionText(Action);
	if (ActionText == TEXT("add_component"))
	{
		Result->SetStringField(TEXT("class"), Input.Pick(ComponentClasses));
		if (Input.OneIn(2))
		{
			// Drawn from the same list as the name, so a component can be asked to hang under
			// itself, and reparenting below can ask for the same.
			Result->SetStringField(TEXT("parent"), Name(Components));
		}
	}
	else if (ActionText == TEXT("reparent_component"))
	{
		Result->SetStringField(TEXT("new_parent"), Name(Components));
	}
	else if (ActionText.Contains(TEXT("component_property")))
	{
		// Kept in a variable because the value has to suit the property that was drawn. The get
		// action receives the value too.
		const FString Property = Input.Pick(ComponentProperties);
		Result->SetStringField(TEXT("property"), Property);
		Result->SetStringField(TEXT("value"), ComponentValue(Property));
	}
	else if (ActionText == TEXT("set_collision"))
	{
		static const TCHAR* const Profiles[] = {TEXT("BlockAll"), TEXT("OverlapAllDynamic"), TEXT("NoCollision"), TEXT("Pawn"), TEXT("Nope")};
		Result->SetStringField(TEXT("profile"), Input.Pick(Profiles));
	}
	else if (ActionText.Contains(TEXT("material")))
	{
		// Index and weight are both set for either material action, although one of them may not
		// apply.
		Result->SetStringField(TEXT("material"), AssetPath({EKind::Material, EKind::MaterialInstance}));
		Result->SetField(TEXT("index"), Number());
		Result->SetField(TEXT("weight"), Number());
	}
	else if (ActionText == TEXT("set_animation"))
	{
		static const TCHAR* const Modes[] = {TEXT("AnimationBlueprint"), TEXT("AnimationSingleNode"), TEXT("AnimationCustomMode"), TEXT("Nope")};
		Result->SetStringField(TEXT("animation_mode"), Input.Pick(Modes));
		Result->SetStringField(TEXT("anim_class"), AssetPath({EKind::AnimBlueprint}));
		Result->SetStringField(TEXT("anim_to_play"), AssetPath({EKind::AnimSequence, EKind::Montage}));
	}
	return Result;
}

// Returns import text for a component property. Properties without a case of their own get a
// number as text, which suits lengths and intensities but not references such as AttachParent.
FString FEditSessionDecoder::ComponentValue(const FString& Property)
{
	// Mostly a text of the shape the property imports, so that settings succeed and their values are checked.
	if (Input.OneIn(4))
	{
		return Text();
	}
	if (Property == TEXT("RelativeLocation") || Property == TEXT("RelativeScale3D"))
	{
		return Input.OneIn(2) ? TEXT("(X=1,Y=2,Z=3)") : TEXT("(X=0.5,Y=0.5,Z=0.5)");
	}
	if (Property == TEXT("RelativeRotation"))
	{
		return TEXT("(Pitch=0,Yaw=90,Roll=0)");
	}
	if (Property == TEXT("bVisible"))
	{
		return Input.OneIn(2) ? TEXT("true") : TEXT("false");
	}
	if (Property == TEXT("ComponentTags"))
	{
		return TEXT("(\"Tagged\")");
	}
	if (Property == TEXT("Mobility"))
	{
		return Input.OneIn(2) ? TEXT("Movable") : TEXT("Static");
	}
	return Input.OneIn(2) ? TEXT("300") : TEXT("0.5");
}

FEditSessionCall FEditSessionDecoder::ManageComponents()
{
	const FString Path = AssetPath({EKind::Blueprint});
	const UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(Path);
	TArray<TSharedPtr<FJsonObject>> Operations;
	for (int32 Count = 1 + Input.Below(3); Count > 0; --Count)
	{
		Operations.Add(ComponentOperation(Blueprint));
	}
	return BatchCall(TEXT("manage_components"), TEXT("blueprint"), Path, Operations);
}

// --- Assets --------------------------------------------------------------------------------------------------------

FEditSessionCall FEditSessionDecoder::CreateAsset()
{
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	const FString Type = Input.Pick(AssetTypes);
	Args->SetStringField(TEXT("asset_type"), Type);
	// Short names of all assets on the ledger, so that a new asset can ask for a name already in
	// use, perhaps in another folder.
	TArray<FString> Known;
	for (const FEditSessionAsset& Asset : Ledger.Assets)
	{
		Known.Add(FPackageName::GetShortName(Asset.Package));
	}
	Args->SetStringField(TEXT("name"), Name(Known));
	Args->SetStringField(TEXT("path"), Folder());
	// Contains ignores letter case by default, so the lower-case "blueprint" entry gets these
	// fields too. Plain and animation Blueprints receive a root widget as well, which is a field
	// meant for widgets.
	if (Type.Contains(TEXT("Blueprint")))
	{
		Args->SetStringField(TEXT("parent_class"), Input.Pick(ParentClasses));
		Args->SetStringField(TEXT("root_widget"), Input.Pick(WidgetClasses));
	}
	// The prefix covers the animation Blueprint, montage, composite and sequence; "Blend" adds the
	// blend spaces and aim offsets, whose names do not all begin with "Anim".
	if (Type.StartsWith(TEXT("Anim")) || Type.Contains(TEXT("Blend")))
	{
		static const TCHAR* const Skeletons[] = {TEXT("/Game/Characters/SK_Hero"), TEXT("/Game/Creatures/SK_Creature"), TEXT("/Game/Characters/SK_Hero.SK_Hero"),
			TEXT("/Game/Nothing"), TEXT("")};
		Args->SetStringField(TEXT("skeleton"), Input.Pick(Skeletons));
	}
	if (Type == TEXT("UserDefinedStruct"))
	{
		TArray<TSharedPtr<FJsonValue>> Fields;
		// None, one or two members, which mostly share the name "Field", so duplicate member names
		// occur.
		for (int32 Count = Input.Below(3); Count > 0; --Count)
		{
			TSharedPtr<FJsonObject> Member = MakeShared<FJsonObject>();
			Member->SetStringField(TEXT("name"), Name({TEXT("Field")}));
			Member->SetStringField(TEXT("type"), TypeName());
			Fields.Add(MakeShared<FJsonValueObject>(Member));
		}
		Args->SetArrayField(TEXT("fields"), Fields);
	}
	if (Type == TEXT("UserDefinedEnum"))
	{
		// The elements of a braced list are evaluated from left to right, so the two names take
		// their draws in a fixed order.
		Args->SetArrayField(TEXT("entries"), {StringValue(Name({TEXT("First")})), StringValue(Name({TEXT("Second")}))});
	}
	return MakeCall(TEXT("create_asset"), Args);
}

FEditSessionCall FEditSessionDecoder::ManageAsset()
{
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	const FString Action = Input.Pick(AssetActions);
	Args->SetStringField(TEXT("action"), Action);
	Args->SetStringField(TEXT("asset_path"), AssetPath({EKind::Blueprint, EKind::Material, EKind::MaterialInstance, EKind::Montage, EKind::AnimBlueprint}));
	TArray<FString> Known;
	for (const FEditSessionAsset& Asset : Ledger.Assets)
	{
		Known.Add(FPackageName::GetShortName(Asset.Package));
	}
	// A move mostly goes without a new name, since "new_path" is its real argument. The other
	// actions get a name whether or not they read one.
	if (!Action.Equals(TEXT("move")) || Input.OneIn(4))
	{
		Args->SetStringField(TEXT("new_name"), Name(Known));
	}
	// Left out half the time, also for a move, which then has no destination folder.
	if (Input.OneIn(2))
	{
		Args->SetStringField(TEXT("new_path"), Folder());
	}
	return MakeCall(TEXT("manage_asset"), Args);
}

FEditSessionCall FEditSessionDecoder::SearchAssets()
{
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("query"), Input.OneIn(2) ? FString() : Name({TEXT("BP"), TEXT("Hero"), TEXT("_C")}));
	Args->SetStringField(TEXT("class_filter"), Input.Pick(SearchClassFilters));
	if (Input.OneIn(2))
	{
		Args->SetStringField(TEXT("path"), Folder());
	}
	return MakeCall(TEXT("search_assets"), Args);
}

// --- Materials -----------------------------------------------------------------------------------------------------

FEditSessionCall FEditSessionDecoder::CreateMaterialExpression()
{
	// The positions can be any number, infinities included, and the parameter name is sent for
	// every class, also for one such as Multiply that has no parameter.
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("material"), AssetPath({EKind::Material}));
	Args->SetStringField(TEXT("node"), Input.Pick(ExpressionClasses));
	Args->SetField(TEXT("pos_x"), Number());
	Args->SetField(TEXT("pos_y"), Number());
	Args->SetStringField(TEXT("parameter_name"), Name({TEXT("Roughness"), TEXT("Tint")}));
	return MakeCall(TEXT("create_material_expression"), Args);
}

TSharedPtr<FJsonObject> FEditSessionDecoder::MaterialOperation(const FString& MaterialPath)
{
	// The names of the material's expressions as it stands now; the list is empty when the path
	// does not lead to a material.
	TArray<FString> Expressions;
	if (const UMaterial* Material = OrlixAIUtils::FindMaterial(MaterialPath))
	{
		for (const UMaterialExpression* Expression : Material->GetExpressions())
		{
			if (Expression)
			{
				Expressions.Add(Expression->GetName());
			}
		}
	}
	const TCHAR* Action = Input.Pick(MaterialActions);
	TSharedPtr<FJsonObject> Result = Operation(Action);
	if (FCString::Strcmp(Action, TEXT("set_property")) == 0 || FCString::Strcmp(Action, TEXT("delete_node")) == 0)
	{
		// Drawn before the property, because the property is chosen to fit this node.
		const FString Node = Name(Expressions);
		Result->SetStringField(TEXT("node"), Node);
		// Mostly a property the node has, with a number, which most of them hold.
		TArray<FString> Properties;
		const UMaterial* Material = OrlixAIUtils::FindMaterial(MaterialPath);
		for (const UMaterialExpression* Expression : Material ? Material->GetExpressions() : TConstArrayView<TObjectPtr<UMaterialExpression>>())
		{
			for (const TCHAR* Property : ExpressionProperties)
			{
				// An exact match, letter case included, so a distorted node name finds no
				// expression and the property then comes from the general table. For a Constant
				// node the test keeps "R" and properties of the base class such as "Desc".
				if (Expression && Expression->GetName().Equals(Node, ESearchCase::CaseSensitive) && Expression->GetClass()->FindPropertyByName(Property))
				{
					Properties.Add(Property);
				}
			}
		}
		Result->SetStringField(TEXT("property"), Properties.IsEmpty() || Input.OneIn(4) ? FString(Input.Pick(ExpressionProperties)) : Input.PickOf(Properties));
		// "delete_node" shares this branch and so carries a property and a value it has no use
		// for.
		Result->SetField(TEXT("value"), Input.OneIn(3) ? Value() : Number());
		return Result;
	}
	Result->SetStringField(TEXT("from_node"), Name(Expressions));
	// One time in three no target node is named. Otherwise it is drawn independently of the
	// source, so the two can be the same expression.
	Result->SetStringField(TEXT("to_node"), Input.OneIn(3) ? FString() : Name(Expressions));
	Result->SetStringField(TEXT("to_property"), Input.Pick(MaterialInputs));
	Result->SetStringField(TEXT("to_input"), Input.Pick(MaterialInputs));
	return Result;
}

FEditSessionCall FEditSessionDecoder::EditMaterial()
{
	const FString Path = AssetPath({EKind::Material});
	TArray<TSharedPtr<FJsonObject>> Operations;
	for (int32 Count = 1 + Input.Below(3); Count > 0; --Count)
	{
		// Each operation looks the material up again by its path, so no pointer has to be kept
		// between them.
		Operations.Add(MaterialOperation(Path));
	}
	FEditSessionCall Call = BatchCall(TEXT("edit_material"), TEXT("material"), Path, Operations);
	if (Input.OneIn(3))
	{
		Call.Args->SetBoolField(TEXT("atomic"), true);
	}
	return Call;
}

FEditSessionCall FEditSessionDecoder::CreateMaterialInstance()
{
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("name"), Name({TEXT("MI_Fuzz"), TEXT("MI_Rock_Dark")}));
	Args->SetStringField(TEXT("path"), Folder());
	// The parent can itself be an instance, so chains of instances come up.
	Args->SetStringField(TEXT("parent"), AssetPath({EKind::Material, EKind::MaterialInstance}));
	return MakeCall(TEXT("create_material_instance"), Args);
}

FEditSessionCall FEditSessionDecoder::SetMaterialInstanceParameter()
{
	static const TCHAR* const Kinds[] = {TEXT("scalar"), TEXT("vector"), TEXT("texture"), TEXT("switch"), TEXT("Scalar"), TEXT("nope")};
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	const FString Instance = AssetPath({EKind::MaterialInstance});
	Args->SetStringField(TEXT("instance"), Instance);
	// The parameters the instance's parent material declares.
	TArray<FString> Names = {TEXT("Roughness"), TEXT("Tint")};
	// AssetPath can name an asset of another kind or none, and the cast then gives null, which
	// leaves the two fixed names.
	UMaterialInstance* Loaded = Cast<UMaterialInstance>(OrlixAIUtils::FindMaterialInterface(Instance));
	// The base material is the one at the root of the chain, also when the instance's direct
	// parent is another instance.
	if (const UMaterial* Parent = Loaded ? Loaded->GetBaseMaterial() : nullptr)
	{
		for (const UMaterialExpression* Expression : Parent->GetExpressions())
		{
			// Texture sample parameters derive from another class, so their names are not
			// collected here.
			if (const UMaterialExpressionParameter* Declared = Cast<UMaterialExpressionParameter>(Expression))
			{
				Names.Add(Declared->ParameterName.ToString());
			}
		}
	}
	TArray<TSharedPtr<FJsonValue>> Parameters;
	for (int32 Count = 1 + Input.Below(2); Count > 0; --Count)
	{
		TSharedPtr<FJsonObject> Parameter = MakeShared<FJsonObject>();
		Parameter->SetStringField(TEXT("name"), Name(Names));
		// Drawn independently of the name, so a scalar parameter is often set as a vector or a
		// texture.
		Parameter->SetStringField(TEXT("type"), Input.Pick(Kinds));
		Parameter->SetField(TEXT("value"), Value());
		Parameters.Add(MakeShared<FJsonValueObject>(Parameter));
	}
	Args->SetArrayField(TEXT("parameters"), Parameters);
	return MakeCall(TEXT("set_material_instance_parameter"), Args);
}

FEditSessionCall FEditSessionDecoder::ManageMaterial()
{
	static const TCHAR* const BlendModes[] = {TEXT("Opaque"), TEXT("Masked"), TEXT("Translucent"), TEXT("Additive"), TEXT("opaque"), TEXT("Nope")};
	static const TCHAR* const ShadingModels[] = {TEXT("DefaultLit"), TEXT("Unlit"), TEXT("Subsurface"), TEXT("Nope")};
	static const TCHAR* const Domains[] = {TEXT("Surface"), TEXT("PostProcess"), TEXT("UI"), TEXT("DeferredDecal"), TEXT("Nope")};
	// Each setting is optional. With the odds below, about one call in twelve (1/2 x 1/2 x 2/3 x
	// 1/2) names a material and no setting.
	TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
	Args->SetStringField(TEXT("material"), AssetPath({EKind::Material}));
	if (Input.OneIn(2))
	{
		Args->SetStringField(TEXT("blend_mode"), Input.Pick(BlendModes));
	}
	if (Input.OneIn(2))
	{
		Args->SetStringField(TEXT("shading_model"), Input.Pick(ShadingModels));
	}
	if (Input.OneIn(3))
	{
		Args->SetStringField(TEXT("domain"), Input.Pick(Domains));
	}
	if (Input.OneIn(2))
	{
		Args->SetBoolField(TEXT("two_sided"), Input.OneIn(2));
	}
	return MakeCall(TEXT("manage_material"), Args);
}

// --- Widgets -------------------------------------------------------------------------------------------------------

TSharedPtr<FJsonObject> FEditSessionDecoder::WidgetOperation(const UBlueprint* Blueprint)
{
	// Panels hold a subset of Widgets: a panel goes into both lists, since it can be a parent as
	// well as a target.
	TArray<FString> Widgets;
	TArray<FString> Panels;
	const UWidgetBlueprint* Widget = Cast<UWidgetBlueprint>(Blueprint);
	if (Widget && Widget->WidgetTree)
	{
		TArray<UObject*> Inner;
		// Found by their outer rather than by walking down from the root, so widgets that belong
		// to the tree object without hanging under its root are listed too.
		GetObjectsWithOuter(Widget->WidgetTree, Inner, false);
		for (const UObject* Object : Inner)
		{
			if (Object->IsA(UWidget::StaticClass()))
			{
				Widgets.Add(Object->GetName());
			}
			if (Object->IsA(UPanelWidget::StaticClass()))
			{
				Panels.Add(Object->GetName());
			}
		}
	}
	const TCHAR* Action = Input.Pick(WidgetActions);
	TSharedPtr<FJsonObject> Result = Operation(Action);
	const FString ActionText(Action);
	// Every add asks mostly for the one name "Added", so a second add in the session tends to
	// collide with the first.
	Result->SetStringField(TEXT("name"), Name(ActionText == TEXT("add_widget") ? TArray<FString>{TEXT("Added")} : Widgets));
	if (ActionText == TEXT("add_widget") || ActionText == TEXT("replace_widget"))
	{
		Result->SetStringField(TEXT("class"), Input.Pick(WidgetClasses));
	}
	if (ActionText == TEXT("add_widget"))
	{
		Result->SetStringField(TEXT("parent"), Name(Panels));
	}
	else if (ActionText == TEXT("reparent_widget"))
	{
		// Any panel, including the widget itself or one of its own descendants, which would make a
		// cycle.
		Result->SetStringField(TEXT("new_parent"), Name(Panels));
		Result->SetField(TEXT("index"), Number());
	}
	else if (ActionText == TEXT("rename_widget"))
	{
		// Drawn from the existing widgets, so most renames ask for a name that is taken, or for
		// the widget's own.
		Result->SetStringField(TEXT("new_name"), Name(Widgets));
	}
	else if (ActionText.StartsWith(TEXT("set_")))
	{
		TSharedPtr<FJsonObject> Properties = MakeShared<FJsonObject>();
		// One or two keys. When the same key is drawn twice the second value replaces the first,
		// and the object has a single property.
		for (int32 Count = 1 + Input.Below(2); Count > 0; --Count)
		{
			const FString Key = Input.Pick(WidgetKeys);
			Properties->SetField(Key, WidgetValue(Key));
		}
		Result->SetObjectField(TEXT("properties"), Properties);
	}
	return Result;
}

// Picks a value by the spelling of the key. Keys with no case of their own, such as
// "RenderOpacity", "z_order" and "row", get a number.
TSharedPtr<FJsonValue> FEditSessionDecoder::WidgetValue(const FString& Key)
{
	// Mostly a value of the shape the key reads, so that edits succeed and their values are checked; now and then any.
	if (Key.StartsWith(TEXT("Slot")))
	{
		// Handled before the draw for any other value, so "Slot" and "Slots" get nothing but these
		// two texts.
		return StringValue(Input.OneIn(2) ? TEXT("None") : TEXT("()"));
	}
	if (Input.OneIn(4))
	{
		return Value();
	}
	// Two numbers for a pair such as a position, four for anchors or padding, and zero for keys
	// that do not take an array.
	const int32 Numbers = Key == TEXT("position") || Key == TEXT("size") || Key == TEXT("alignment") ? 2 : Key == TEXT("anchors") || Key == TEXT("padding") ? 4 : 0;
	if (Numbers > 0)
	{
		TArray<TSharedPtr<FJsonValue>> Items;
		for (int32 Index = 0; Index < Numbers; ++Index)
		{
			Items.Add(Number());
		}
		return MakeShared<FJsonValueArray>(Items);
	}
	if (Key.EndsWith(TEXT("_align")) || Key == TEXT("size_rule"))
	{
		return StringValue(Input.Pick(SlotWords));
	}
	if (Key == TEXT("auto_size") || Key == TEXT("bIsEnabled"))
	{
		return MakeShared<FJsonValueBoolean>(Input.OneIn(2));
	}
	if (Key == TEXT("ColorAndOpacity"))
	{
		// The second text leaves out three of the four channels, which tests what an incomplete
		// colour does to the rest.
		return StringValue(Input.OneIn(2) ? TEXT("(SpecifiedColor=(R=1,G=0.5,B=0,A=1))") : TEXT("(SpecifiedColor=(R=0.25))"));
	}
	return Key == TEXT("Text") || Key == TEXT("Visibility") ? StringValue(Text()) : Number();
}

FEditSessionCall FEditSessionDecoder::EditWidget()
{
	const FString Path = AssetPath({EKind::WidgetBlueprint});
	const UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(Path);
	TArray<TSharedPtr<FJsonObject>> Operations;
	for (int32 Count = 1 + Input.Below(3); Count > 0; --Count)
	{
		Operations.Add(WidgetOperation(Blueprint));
	}
	return BatchCall(TEXT("edit_widget"), TEXT("widget"), Path, Operations);
}

// --- Animation -----------------------------------------------------------------------------------------------------

TSharedPtr<FJsonObject> FEditSessionDecoder::StateMachineOperation(const UBlueprint* Blueprint)
{
	// Read once for the operation. Without states the list is empty, and Name falls back to
	// made-up names.
	const TArray<FString> States = StateNames(Blueprint);
	const TCHAR* Action = Input.Pick(StateMachineActions);
	TSharedPtr<FJsonObject> Result = Operation(Action);
	const FString ActionText(Action);
	// The prefix matches adding a state, a state machine and a state alias. Conduits are added the
	// same way but need their own test.
	if (ActionText.StartsWith(TEXT("add_state")) || ActionText == TEXT("add_conduit"))
	{
		// A new machine draws on the existing machine names, a new state on the existing state
		// names, so each can collide with its own kind.
		Result->SetStringField(TEXT("name"), Name(ActionText == TEXT("add_state_machine") ? MachineAddresses(Blueprint) : States));
		if (ActionText == TEXT("add_state_alias"))
		{
			// Picked directly rather than through Name, so these are not distorted. Both can be
			// the same state.
			Result->SetArrayField(TEXT("aliased_states"), {StringValue(Input.PickOf(States)), StringValue(Input.PickOf(States))});
			Result->SetBoolField(TEXT("global"), Input.OneIn(4));
		}
	}
	else if (ActionText.Contains(TEXT("transition")))
	{
		// The two ends are drawn separately, so a transition from a state to itself is among the
		// results.
		Result->SetStringField(TEXT("from"), Name(States));
		Result->SetStringField(TEXT("to"), Name(States));
		// A transition being added has no name yet. For the others the name is an alternative way
		// to address one, beside "from", "to" and "index".
		if (ActionText != TEXT("add_transition") && Input.OneIn(3))
		{
			Result->SetStringField(TEXT("transition"), Name({TEXT("AnimStateTransitionNode_0"), TEXT("AnimStateTransitionNode_1")}));
		}
		Result->SetField(TEXT("crossfade_duration"), Number());
		Result->SetField(TEXT("priority_order"), Number());
		Result->SetField(TEXT("index"), Number());
	}
	else if (ActionText != TEXT("get"))
	{
		// Serves the entry state, rename and delete actions. The new name comes from the existing
		// states, so a rename often collides.
		Result->SetStringField(TEXT("state"), Name(States));
		Result->SetStringField(TEXT("new_name"), Name(States));
	}
	return Result;
}

FEditSessionCall FEditSessionDecoder::ManageStateMachine()
{
	const FString Path = AssetPath({EKind::AnimBlueprint});
	const UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(Path);
	TArray<TSharedPtr<FJsonObject>> Operations;
	for (int32 Count = 1 + Input.Below(3); Count > 0; --Count)
	{
		Operations.Add(StateMachineOperation(Blueprint));
	}
	FEditSessionCall Call = BatchCall(TEXT("manage_state_machine"), TEXT("blueprint"), Path, Operations);
	// The machine is named once for the whole batch. The list also has the animation graph's name,
	// since that is where a new machine goes.
	Call.Args->SetStringField(TEXT("state_machine"), Name(MachineAddresses(Blueprint)));
	return Call;
}

// A time within the asset, for half the draws on an eighth of its length: with a length of 2 these
// are 0, 0.25 and so on up to 1.75. The exact end is not among the eighths and has its own case,
// as has any number at all.
TSharedPtr<FJsonValue> FEditSessionDecoder::AnimationTime(float Length)
{
	switch (Input.Below(6))
	{
	case 0:
		return Number();
	case 1:
		return MakeShared<FJsonValueNumber>(0.0);
	case 2:
		return MakeShared<FJsonValueNumber>(Length);
	default:
		return MakeShared<FJsonValueNumber>(Length * Input.Below(8) / 8.0);
	}
}

TSharedPtr<FJsonObject> FEditSessionDecoder::AnimationOperation(const FString& Asset)
{
	// The engine names a section it adds without a name "Section<N>": such names collide with one.
	TArray<FString> Sections = {TEXT("Default"), TEXT("Section1"), TEXT("Section2"), TEXT("Section3")};
	TArray<FString> Slots = {TEXT("DefaultSlot")};
	TArray<FString> Notifies = {TEXT("Footstep")};
	// Loads the asset if it is not in memory yet. The flags keep the many paths that do not
	// resolve from filling the log, and the result is then null.
	const UObject* Loaded = StaticLoadObject(UObject::StaticClass(), nullptr, *Asset, nullptr, LOAD_Quiet | LOAD_NoWarn);
	const UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(Loaded);
	// A montage is also a sequence base, so for a montage both pointers are set. The choices of
	// action and length below rely on this.
	const UAnimMontage* Montage = Cast<UAnimMontage>(Loaded);
	for (const FCompositeSection& Section : Montage ? Montage->CompositeSections : TArray<FCompositeSection>())
	{
		Sections.Add(Section.SectionName.ToString());
	}
	for (const FSlotAnimationTrack& Track : Montage ? Montage->SlotAnimTracks : TArray<FSlotAnimationTrack>())
	{
		Slots.Add(Track.SlotName.ToString());
	}
	for (const FAnimNotifyEvent& Notify : Sequence ? Sequence->Notifies : TArray<FAnimNotifyEvent>())
	{
		Notifies.Add(Notify.NotifyName.ToString());
	}
	// Mostly an action of the asset's kind (notifies on any sequence or montage), now and then any other.
	const TCHAR* Action = TEXT("get");
	// One value in eight reads, one takes an action without regard to the asset, and the other six
	// fit the action to the asset.
	switch (Input.Below(8))
	{
	case 0:
		break;
	case 1:
		Action = Input.OneIn(2) ? Input.Pick(MontageActions) : Input.Pick(BlendSpaceActions);
		break;
	default:
		// A montage gets its own actions half the time and notify actions otherwise. A plain
		// sequence gets notify actions, and anything else, including an asset that did not load,
		// gets blend space actions.
		Action = Montage && Input.OneIn(2) ? Input.Pick(MontageActions) : Sequence ? Input.Pick(SequenceActions) : Input.Pick(BlendSpaceActions);
		break;
	}
	// The 100 stands in for assets without a play length, so that AnimationTime still has a range
	// to spread its values over.
	const float Length = Sequence ? Sequence->GetPlayLength() : 100.f;
	TSharedPtr<FJsonObject> Result = Operation(Action);
	const FString ActionText(Action);
	// From here on the fields are set for every action, so each tool call also carries fields that
	// belong to other actions.
	Result->SetStringField(TEXT("name"), Name(ActionText.Contains(TEXT("notify")) ? Notifies : Sections));
	Result->SetStringField(TEXT("slot_name"), Name(Slots));
	Result->SetStringField(TEXT("slot"), Name(Slots));
	Result->SetStringField(TEXT("section"), Name(Sections));
	Result->SetStringField(TEXT("next_section"), Name(Sections));
	Result->SetStringField(TEXT("group"), Name({TEXT("Locomotion")}));
	// The tool loads "animation" as a sequence: a montage's path is one only when the path picks another asset.
	Result->SetStringField(TEXT("animation"), AssetPath({EKind::AnimSequence}));
	Result->SetStringField(TEXT("notify_class"), Input.Pick(NotifyClasses));
	Result->SetStringField(TEXT("axis"), Input.OneIn(2) ? TEXT("x") : TEXT("y"));
	for (const TCHAR* TimeField : {TEXT("start_time"), TEXT("end_time"), TEXT("time"), TEXT("duration"), TEXT("min"), TEXT("max"), TEXT("x"), TEXT("y")})
	{
		// Each field is left out one time in three, so operations with a missing start, end or
		// coordinate come up too.
		if (!Input.OneIn(3))
		{
			Result->SetField(TimeField, AnimationTime(Length));
		}
	}
	for (const TCHAR* NumberField : {TEXT("index"), TEXT("play_rate"), TEXT("loop_count"), TEXT("insert_at"), TEXT("slot_index"), TEXT("track"), TEXT("grid_divisions")})
	{
		if (Input.OneIn(2))
		{
			// Mostly 0, 1 or 2, which are likely to be valid indices and counts; one time in four
			// any number.
			Result->SetField(NumberField, Input.OneIn(4) ? Number() : MakeShared<FJsonValueNumber>(Input.Below(3)));
		}
	}
	for (const TCHAR* FlagField : {TEXT("snap"), TEXT("wrap")})
	{
		if (Input.OneIn(4))
		{
			Result->SetBoolField(FlagField, Input.OneIn(2));
		}
	}
	return Result;
}

FEditSessionCall FEditSessionDecoder::ManageAnimation()
{
	const FString Path = AssetPath({EKind::Montage, EKind::AnimSequence, EKind::BlendSpace});
	TArray<TSharedPtr<FJsonObject>> Operations;
	for (int32 Count = 1 + Input.Below(3); Count > 0; --Count)
	{
		Operations.Add(AnimationOperation(Path));
	}
	return BatchCall(TEXT("manage_animation"), TEXT("asset"), Path, Operations);
}

// Lists what the decoder can ask for: each tool by its route name, and each action as "tool
// action". A new table of actions has to be added here by hand.
TArray<FString> FEditSessionDecoder::Vocabulary()
{
	TArray<FString> Entries = EditSessionTools::Names();
	const auto AddActions = [&Entries](const TCHAR* Tool, const auto& Actions) {
		for (const TCHAR* Action : Actions)
		{
			// The action is lowered and added if absent, so repeated entries and spellings such as
			// "CONNECT" end up as a single "edit_graph connect".
			Entries.AddUnique(FString(Tool) + TEXT(" ") + FString(Action).ToLower());
		}
	};
	AddActions(TEXT("edit_graph"), EditGraphActions);
	AddActions(TEXT("manage_blueprint"), BlueprintActions);
	AddActions(TEXT("manage_components"), ComponentActions);
	AddActions(TEXT("manage_asset"), AssetActions);
	AddActions(TEXT("edit_material"), MaterialActions);
	AddActions(TEXT("edit_widget"), WidgetActions);
	AddActions(TEXT("manage_state_machine"), StateMachineActions);
	const TCHAR* const Reads[] = {TEXT("get")};
	// "get" is in the state machine table already, so this adds nothing new. For the animation
	// tool it is needed, because its tables do not have it.
	AddActions(TEXT("manage_state_machine"), Reads);
	AddActions(TEXT("manage_animation"), Reads);
	AddActions(TEXT("manage_animation"), MontageActions);
	AddActions(TEXT("manage_animation"), SequenceActions);
	AddActions(TEXT("manage_animation"), BlendSpaceActions);
	return Entries;
}

// --- The sequence --------------------------------------------------------------------------------------------------

FEditSessionCall FEditSessionDecoder::Restart()
{
	// Not a tool but a step for the harness. The arguments are an empty object rather than null,
	// so code that reads them needs no special case.
	return MakeCall(EditSessionTools::Restart, MakeShared<FJsonObject>());
}

// Gives the next call of the session, or false when the input has no more. Since makers read the
// assets as they stand, each call should be run before the next one is asked for.
bool FEditSessionDecoder::Next(FEditSessionCall& OutCall)
{
	// Tested before the input's end, so an export that was the last call is still followed by its
	// paste. The paste returns early and keeps both flags at false.
	if (bPastePending)
	{
		OutCall = PasteExportedNodes();
		return true;
	}
	if (!Input.NextCall())
	{
		return false;
	}
	using FMaker = FEditSessionCall (FEditSessionDecoder::*)();
	// Weighted by how much each tool can change: the batch tools come up most.
	static const FMaker Makers[] = {&FEditSessionDecoder::PasteNodeText, &FEditSessionDecoder::PasteNodeText, &FEditSessionDecoder::ExportNodes,
		&FEditSessionDecoder::EditGraph, &FEditSessionDecoder::EditGraph, &FEditSessionDecoder::EditGraph, &FEditSessionDecoder::InsertNode,
		&FEditSessionDecoder::InsertNode, &FEditSessionDecoder::LayoutGraph, &FEditSessionDecoder::Compile, &FEditSessionDecoder::ManageBlueprint,
		&FEditSessionDecoder::ManageBlueprint, &FEditSessionDecoder::ManageBlueprint, &FEditSessionDecoder::ManageComponents,
		&FEditSessionDecoder::ManageComponents, &FEditSessionDecoder::CreateAsset, &FEditSessionDecoder::CreateAsset, &FEditSessionDecoder::ManageAsset,
		&FEditSessionDecoder::ManageAsset, &FEditSessionDecoder::ManageAsset, &FEditSessionDecoder::SearchAssets, &FEditSessionDecoder::CreateMaterialExpression,
		&FEditSessionDecoder::EditMaterial, &FEditSessionDecoder::EditMaterial, &FEditSessionDecoder::CreateMaterialInstance,
		&FEditSessionDecoder::SetMaterialInstanceParameter, &FEditSessionDecoder::ManageMaterial, &FEditSessionDecoder::EditWidget,
		&FEditSessionDecoder::EditWidget, &FEditSessionDecoder::EditWidget, &FEditSessionDecoder::ManageStateMachine, &FEditSessionDecoder::ManageStateMachine,
		&FEditSessionDecoder::ManageStateMachine, &FEditSessionDecoder::ManageAnimation, &FEditSessionDecoder::ManageAnimation,
		&FEditSessionDecoder::ReadBlueprint, &FEditSessionDecoder::SearchNodes, &FEditSessionDecoder::InspectClass, &FEditSessionDecoder::GetReferences,
		&FEditSessionDecoder::ReadSourceOrLogs, &FEditSessionDecoder::ReadMaterial, &FEditSessionDecoder::ReadWidget, &FEditSessionDecoder::Restart};
	// The table has 43 entries, so a maker listed three times comes up in 3 of 43 draws. Adding,
	// removing or reordering entries changes the calls that a given input decodes to.
	OutCall = (this->*Makers[Input.Below(UE_ARRAY_COUNT(Makers))])();
	// Now and then the editor has a transaction of its own open while the tool runs; a share of the calls go the
	// model's way, through the agent's argument validation and mapping.
	const bool bToolCall = !OutCall.Tool.Equals(EditSessionTools::Restart, ESearchCase::CaseSensitive);
	// Both flags are drawn into variables first, so a restart uses as many draws as a tool call
	// and the calls after it do not shift.
	const bool bInsideOpenTransaction = Input.OneIn(32);
	const bool bThroughAgent = Input.OneIn(4);
	// A restart is no tool call, so it gets neither flag whatever was drawn.
	OutCall.bInsideOpenTransaction = bToolCall && bInsideOpenTransaction;
	OutCall.bThroughAgent = bToolCall && bThroughAgent;
	return true;
}
