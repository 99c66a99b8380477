/*
 * Checks that material function calls written as copied node text, or built in code, resolve
 * against the engine's functions, keep their links and compile. A table of function forms holds
 * the expected inputs and outputs, and the first test compares it with the loaded function assets.
 * The second test assembles node text with small text builders, pastes it into a material graph,
 * compares pins and links with the table, compiles, then repeats the checks after a save and
 * reload. The third builds materials from expressions directly and compares the complete compile
 * error text. The paths in the table tie the tests together, since pasted calls are looked up in
 * it by path.
 */
#include "AssetTestUtils.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "LogCapture.h"
#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphNode.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "MaterialShared.h"
#include "RHI.h"
#include "Runtime/Launch/Resources/Version.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionConstant.h"
#include "Materials/MaterialExpressionConstant3Vector.h"
#include "Materials/MaterialExpressionFunctionInput.h"
#include "Materials/MaterialExpressionFunctionOutput.h"
#include "Materials/MaterialExpressionMaterialFunctionCall.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionTextureCoordinate.h"
#include "Materials/MaterialFunction.h"
#include "Misc/PackageName.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace EngineMaterialFunctionNodeText
{
	/** An input of an engine function as a call shows it: its name, its type and whether a call must link it. */
	struct FInputForm
	{
		// Compared with the function's own input name character by character, so spaces and case
		// count, as in "Transition Phase".
		const TCHAR* Name;
		// InputPinName has a suffix for six input types, and a form that uses another type needs
		// an entry there too.
		EFunctionInputType Type;
		// The opposite of the input's bUsePreviewValueAsDefault: an input that can fall back on
		// its preview value may stay open.
		bool bRequired;
	};

	/** One of the engine's material functions: its path and its inputs and outputs, each in the order calls show them. */
	struct FFunctionForm
	{
		// The package name alone, without the object name after a dot. LoadEngineFunction derives
		// the object name from the last path segment.
		const TCHAR* Path;
		// The order is part of what is tested: the first test compares by index and
		// ExpectedPinList joins the pin names in this order.
		TArray<FInputForm> Inputs;
		// The position here is also the output index a link uses, so for BreakOutFloat3Components
		// R is 0, G is 1 and B is 2.
		TArray<const TCHAR*> Outputs;
	};

	// Returns a reference to one table that lives until the program ends, which is why FormOf can
	// hand out references to its elements.
	const TArray<FFunctionForm>& EngineFunctions()
	{
		// Built on the first call and const afterwards. The forms hold bare pointers, which stay
		// valid because the names and paths are string literals.
		static const TArray<FFunctionForm> Functions = {
			{TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/BreakOutFloat2Components"), {{TEXT("Float2"), FunctionInput_Vector2, true}}, {TEXT("R"), TEXT("G")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/BreakOutFloat3Components"), {{TEXT("Float3"), FunctionInput_Vector3, true}},
				{TEXT("R"), TEXT("G"), TEXT("B")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/BreakOutFloat4Components"), {{TEXT("Float4"), FunctionInput_Vector4, true}},
				{TEXT("R"), TEXT("G"), TEXT("B"), TEXT("A")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/MakeFloat2"), {{TEXT("X"), FunctionInput_Scalar, true}, {TEXT("Y"), FunctionInput_Scalar, true}},
				{TEXT("Result")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/MakeFloat3"),
				{{TEXT("X"), FunctionInput_Scalar, true}, {TEXT("Y"), FunctionInput_Scalar, true}, {TEXT("Z"), FunctionInput_Scalar, true}}, {TEXT("Result")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/MakeFloat4"),
				{{TEXT("X"), FunctionInput_Scalar, true}, {TEXT("Y"), FunctionInput_Scalar, true}, {TEXT("Z"), FunctionInput_Scalar, true},
					{TEXT("A"), FunctionInput_Scalar, true}},
				{TEXT("Result")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/BlendAngleCorrectedNormals"),
				{{TEXT("BaseNormal"), FunctionInput_Vector3, true}, {TEXT("AdditionalNormal"), FunctionInput_Vector3, true}}, {TEXT("Result")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions01/ImageAdjustment/CheapContrast"),
				{{TEXT("In"), FunctionInput_Scalar, true}, {TEXT("Contrast"), FunctionInput_Scalar, true}}, {TEXT("Result")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions01/ImageAdjustment/CheapContrast_RGB"),
				{{TEXT("In"), FunctionInput_Vector3, true}, {TEXT("Contrast"), FunctionInput_Scalar, true}}, {TEXT("Result")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions01/ImageAdjustment/3ColorBlend"),
				{{TEXT("A"), FunctionInput_Vector3, true}, {TEXT("B"), FunctionInput_Vector3, true}, {TEXT("C"), FunctionInput_Vector3, true},
					{TEXT("Alpha"), FunctionInput_Scalar, true}},
				{TEXT("Result")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions02/Texturing/HeightLerp"),
				{{TEXT("A"), FunctionInput_Vector3, true}, {TEXT("B"), FunctionInput_Vector3, true}, {TEXT("Transition Phase"), FunctionInput_Scalar, true},
					{TEXT("Height Texture"), FunctionInput_Scalar, true}, {TEXT("Contrast"), FunctionInput_Scalar, false}},
				{TEXT("Results"), TEXT("Alpha"), TEXT("Lerp Alpha No Contrast")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions02/Fresnel_Function"),
				{{TEXT("Normal Vector"), FunctionInput_Vector3, false}, {TEXT("Camera Vector"), FunctionInput_Vector3, false},
					{TEXT("Invert Fresnel"), FunctionInput_StaticBool, false}, {TEXT("Power"), FunctionInput_Scalar, false},
					{TEXT("Use Cheap Contrast"), FunctionInput_StaticBool, false}, {TEXT("Cheap Contrast Dark"), FunctionInput_Scalar, false},
					{TEXT("Cheap Contrast Bright"), FunctionInput_Scalar, false}, {TEXT("Clamp Fresnel Dot Product"), FunctionInput_StaticBool, false}},
				{TEXT("Result")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions01/Texturing/WorldAlignedTexture"),
				{{TEXT("TextureObject"), FunctionInput_Texture2D, true}, {TEXT("TextureSize"), FunctionInput_Vector3, false},
					{TEXT("WorldPosition"), FunctionInput_Vector3, false}, {TEXT("Export Float 4"), FunctionInput_StaticBool, false},
					{TEXT("World Space Normal"), FunctionInput_Vector3, false}, {TEXT("ProjectionTransitionContrast"), FunctionInput_Scalar, false}},
				{TEXT("XYZ Texture"), TEXT("XY Texture"), TEXT("Z Texture")}},
			{TEXT("/Engine/Functions/Engine_MaterialFunctions01/Texturing/WorldAlignedNormal"),
				{{TEXT("TextureObject"), FunctionInput_Texture2D, true}, {TEXT("TextureSize"), FunctionInput_Vector3, false},
					{TEXT("WorldPosition"), FunctionInput_Vector3, false}, {TEXT("World Space Normal"), FunctionInput_Vector3, false},
					{TEXT("ProjectionTransitionContrast"), FunctionInput_Scalar, false}},
				{TEXT("XYZ Texture"), TEXT("XY Texture"), TEXT("Z Texture")}},
		};
		return Functions;
	}

	// An asset's object has the same name as its package, so a path ending in "/MakeFloat2" is
	// loaded as "/MakeFloat2.MakeFloat2". LoadObject gives null when there is no such function, so
	// the first test asserts on the result before using it.
	UMaterialFunction* LoadEngineFunction(const TCHAR* PackageName)
	{
		return LoadObject<UMaterialFunction>(nullptr, *FString::Printf(TEXT("%s.%s"), PackageName, *FPackageName::GetShortName(PackageName)));
	}

	/** A material node as the editor copies it: the expression block with its properties, then the node's pins. */
	FString NodeText(int32 Node, const TCHAR* ExpressionClass, const FString& ExpressionProperties, const FString& Pins)
	{
		// Two nodes of the same class hold expressions of the same name. They stay distinct
		// because each expression lies inside its own node, and references to it put the node's
		// name in front.
		const FString Expression = FString::Printf(TEXT("%s_0"), ExpressionClass);
		// The expression appears twice: the first block creates it with its class, the second
		// finds it by name and sets its properties. ExpressionProperties and Pins are inserted
		// without a separator, so each of their lines must bring its own line break. The position
		// follows from the number: node 2 is placed at X 600.
		return FString::Printf(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_%d\"\n")
								   TEXT("   Begin Object Class=/Script/Engine.%s Name=\"%s\"\n   End Object\n")
								   TEXT("   Begin Object Name=\"%s\"\n%s      MaterialExpressionEditorX=%d\n   End Object\n")
								   TEXT("   MaterialExpression=\"/Script/Engine.%s'%s'\"\n   NodePosX=%d\n%sEnd Object\n"),
			Node, ExpressionClass, *Expression, *Expression, *ExpressionProperties, Node * 300, ExpressionClass, *Expression, Node * 300, *Pins);
	}

	/** A pin line of node Node; Links names the pins it is linked to, each by node and pin number. */
	FString PinText(int32 Node, int32 Pin, const TCHAR* Name, const TCHAR* Kind, std::initializer_list<TPair<int32, int32>> Links = {})
	{
		// The id is made from the numbers alone: eight digits of node, zeros, then three digits of
		// pin, which fill the 32 digits of a GUID. Both ends of a link can therefore name each
		// other without a lookup. Kind must end in a comma, because the next field or the closing
		// parenthesis follows it directly.
		FString Line = FString::Printf(TEXT("   CustomProperties Pin (PinId=%08d000000000000000000000%03d,PinName=\"%s\",%s"), Node, Pin, Name, Kind);
		// A pin without links gets no LinkedTo field, rather than an empty list.
		if (Links.size() > 0)
		{
			Line += TEXT("LinkedTo=(");
			for (const TPair<int32, int32>& Link : Links)
			{
				// Must repeat the node name from NodeText and the id pattern used above. The link
				// {2, 3} gives MaterialGraphNode_2 and the id that starts with 00000002 and ends
				// with 003, which is the id PinText(2, 3, ...) writes for itself.
				Line += FString::Printf(TEXT("MaterialGraphNode_%d %08d000000000000000000000%03d,"), Link.Key, Link.Key, Link.Value);
			}
			Line += TEXT("),");
		}
		return Line + TEXT(")\n");
	}

	// These fragments become the Kind of a pin line. Required and Optional mark input pins and
	// write no direction, since input is the default; only Output states one.
	const TCHAR* const Required = TEXT("PinType.PinCategory=\"required\",");
	const TCHAR* const Optional = TEXT("PinType.PinCategory=\"optional\",");
	const TCHAR* const Output = TEXT("Direction=\"EGPD_Output\",");
	const TCHAR* const CallClass = TEXT("MaterialExpressionMaterialFunctionCall");

	/** What a call passes to one input, in the text: the reading of another node's output, or nothing. */
	struct FPassed
	{
		// The input's bare name, as in "Power". The pin for the same input is called "Power (S)".
		const TCHAR* Name;
		// Read only when FromClass is set, so an open input can be given by its name alone.
		int32 FromNode = 0;
		// Null means the input is open. Otherwise it gives both the class in the reference and,
		// with "_0" added, the name of the source expression.
		const TCHAR* FromClass = nullptr;
		// Counts the source's outputs from 0, without its input pins, so it differs from the pin
		// number in PinText.
		int32 OutputIndex = 0;
	};

	/**
	 * A call's properties as the editor copies them. The ids are the ones the text was copied with, which are
	 * not the stand-in's, so the inputs and outputs are found again by name.
	 */
	FString CallProperties(int32 Node, const TCHAR* FunctionPath, std::initializer_list<FPassed> Inputs, std::initializer_list<const TCHAR*> Outputs)
	{
		// Written as package path, dot and object name, the same rule LoadEngineFunction uses to
		// find the asset.
		FString Text = FString::Printf(TEXT("      MaterialFunction=\"/Script/Engine.MaterialFunction'%s.%s'\"\n"), FunctionPath, *FPackageName::GetShortName(FunctionPath));
		int32 Index = 0;
		for (const FPassed& Input : Inputs)
		{
			FString Passed;
			// An open input still gets its FunctionInputs entry with id and name; just the
			// Expression part is missing.
			if (Input.FromClass)
			{
				// The node name has to lead the path, because several nodes hold an expression
				// called MaterialExpressionMaterialFunctionCall_0. Reading node 2 gives
				// "MaterialGraphNode_2.MaterialExpressionMaterialFunctionCall_0".
				Passed = FString::Printf(TEXT("Expression=\"/Script/Engine.%s'MaterialGraphNode_%d.%s_0'\","), Input.FromClass, Input.FromNode, Input.FromClass);
				// Index 0 is the default and is left out; Power of node 5 reads G of node 3 and so
				// writes "OutputIndex=1,".
				if (Input.OutputIndex > 0)
				{
					Passed += FString::Printf(TEXT("OutputIndex=%d,"), Input.OutputIndex);
				}
			}
			// The id joins the call's node number and the input's index: input 1 of node 2 starts
			// with 00000002 and ends with 00000001. That keeps ids distinct between the calls of
			// one text.
			Text += FString::Printf(TEXT("      FunctionInputs(%d)=(ExpressionInputId=%08d0000000000000000%08d,Input=(%sInputName=\"%s\"))\n"), Index, Node, Index,
				*Passed, Input.Name);
			++Index;
		}
		// Inputs and outputs are separate arrays in the text, each numbered from 0.
		Index = 0;
		for (const TCHAR* Name : Outputs)
		{
			// The FFFFFFFF in the middle keeps an output's id apart from that of the input with
			// the same node and index, such as input 0 and output 0 of node 3.
			Text += FString::Printf(TEXT("      FunctionOutputs(%d)=(ExpressionOutputId=%08d00000000FFFFFFFF%08d,Output=(OutputName=\"%s\"))\n"), Index, Node, Index, Name);
			// The call carries its outputs twice: FunctionOutputs ties them to the function by id,
			// while Outputs is the list every material expression has and that output indices
			// refer to.
			Text += FString::Printf(TEXT("      Outputs(%d)=(OutputName=\"%s\")\n"), Index, Name);
			++Index;
		}
		return Text;
	}

	/** "in Name" and "out Name" for each of the node's pins, in order, joined by " | ". */
	FString PinList(const UEdGraphNode* Node)
	{
		TArray<FString> Names;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// The direction is part of the entry, so an input and an output of the same name
			// cannot be mistaken for each other when two lists are compared.
			Names.Add(FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString());
		}
		return FString::Join(Names, TEXT(" | "));
	}

	/** A call's pin for the input: its name, then the short name of its type in parentheses, as the editor shows it. */
	FString InputPinName(const FInputForm& Input)
	{
		// These suffixes must match the pin names of the graph exactly, because ExpectCalls
		// compares complete pin lists. CheapContrast_RGB, for example, shows "In (V3)" and
		// "Contrast (S)".
		const TPair<EFunctionInputType, const TCHAR*> TypeNames[] = {{FunctionInput_Scalar, TEXT("S")}, {FunctionInput_Vector2, TEXT("V2")},
			{FunctionInput_Vector3, TEXT("V3")}, {FunctionInput_Vector4, TEXT("V4")}, {FunctionInput_Texture2D, TEXT("T2d")}, {FunctionInput_StaticBool, TEXT("SB")}};
		for (const TPair<EFunctionInputType, const TCHAR*>& Type : TypeNames)
		{
			if (Type.Key == Input.Type)
			{
				return FString::Printf(TEXT("%s (%s)"), Input.Name, Type.Value);
			}
		}
		// Reached when a form uses a type that TypeNames lacks, which is an error in the table and
		// not in the function under test. The return below satisfies the signature.
		checkNoEntry();
		return FString();
	}

	/** The form's pins, as PinList gives them. */
	FString ExpectedPinList(const FFunctionForm& Form)
	{
		// Inputs come before outputs, as on the node. MakeFloat2 gives "in X (S) | in Y (S) | out
		// Result"; outputs carry no type suffix.
		TArray<FString> Names;
		for (const FInputForm& Input : Form.Inputs)
		{
			Names.Add(FString(TEXT("in ")) + InputPinName(Input));
		}
		for (const TCHAR* Name : Form.Outputs)
		{
			Names.Add(FString(TEXT("out ")) + Name);
		}
		return FString::Join(Names, TEXT(" | "));
	}

	// The path must be one that EngineFunctions lists, since the search result is dereferenced at
	// once. The comparison is by characters because callers pass literals of their own, not the
	// table's pointers.
	const FFunctionForm& FormOf(const TCHAR* Path)
	{
		return *EngineFunctions().FindByPredicate([Path](const FFunctionForm& Form) { return FCString::Strcmp(Form.Path, Path) == 0; });
	}

	// Gives a material an editor graph without opening an editor. It serves an empty material,
	// ready to paste into, and a reloaded one, whose nodes and links are then made from its
	// expressions.
	UMaterialGraph* MakeGraph(UMaterial* Material)
	{
		UMaterialGraph* Graph = Cast<UMaterialGraph>(FBlueprintEditorUtils::CreateNewGraph(Material, NAME_None, UMaterialGraph::StaticClass(), UMaterialGraphSchema::StaticClass()));
		// Material and graph must point at each other before RebuildGraph, which reads the
		// material's expressions through the graph.
		Graph->Material = Material;
		Material->MaterialGraph = Graph;
		Graph->RebuildGraph();
		return Graph;
	}

	/** The compile errors of the material, compiled again, joined by new lines. */
	FString CompileErrors(UMaterial* Material)
	{
		// Compiles again so that the errors read below belong to the material's present
		// connections and not to an earlier state.
		Material->ForceRecompileForRendering();
#if ENGINE_MAJOR_VERSION > 5 || ENGINE_MINOR_VERSION >= 7
		// From engine 5.7 on the resource is chosen by shader platform, before that by feature
		// level.
		const FMaterialResource* Resource = Material->GetMaterialResource(GMaxRHIShaderPlatform, EMaterialQualityLevel::Num);
#else
		const FMaterialResource* Resource = Material->GetMaterialResource(GMaxRHIFeatureLevel, EMaterialQualityLevel::Num);
#endif
		// An empty result means the material compiled without errors. A missing resource therefore
		// needs a text of its own, or it would pass for success.
		return Resource ? FString::Join(Resource->GetCompileErrors(), TEXT("\n")) : FString(TEXT("no resource"));
	}

	/** The first material node whose expression matches, or null. */
	const UMaterialGraphNode* FindNode(const UEdGraph* Graph, TFunctionRef<bool(const UMaterialExpression&)> Matches)
	{
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			const UMaterialGraphNode* MaterialNode = Cast<UMaterialGraphNode>(Node);
			// Nodes of another class and nodes without an expression are passed over, so Matches
			// can take its argument by reference.
			if (MaterialNode && MaterialNode->MaterialExpression && Matches(*MaterialNode->MaterialExpression))
			{
				return MaterialNode;
			}
		}
		return nullptr;
	}

	// GoogleTest makes a new fixture for each test, so each gets its own Project, constructed
	// before SetUp runs and destroyed after the test body.
	class EngineMaterialFunctionNodeTextTest : public testing::Test
	{
	protected:
		void SetUp() override { LoadEditorModules(); }

		FScopedTestProject Project;
	};
}

using namespace EngineMaterialFunctionNodeText;

// Guards the table the other checks lean on: each form is compared with the loaded function for
// count, order, names, types and whether an input may stay open.
TEST_F(EngineMaterialFunctionNodeTextTest, TheEnginesMaterialFunctionsOfferTheirInputsAndOutputsInTheOrderCallsShowThem)
{
	for (const FFunctionForm& Form : EngineFunctions())
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Form.Path));
		const UMaterialFunction* Function = LoadEngineFunction(Form.Path);
		// Asserted and not just expected, because the lines below read through the pointer.
		ASSERT_NE(Function, nullptr);
		// The flag that lists a function in the material editor's function library.
		EXPECT_TRUE(Function->bExposeToLibrary);
		TArray<FFunctionExpressionInput> Inputs;
		TArray<FFunctionExpressionOutput> Outputs;
		// The engine returns both lists sorted by the sort priority of their expressions, which is
		// the order in which a call shows its pins. Comparing by index below therefore tests that
		// order as well.
		Function->GetInputsAndOutputs(Inputs, Outputs);
		// The counts have to agree before the loop, which uses one index for both arrays.
		ASSERT_EQ(Inputs.Num(), Form.Inputs.Num());
		// Collects the ids of inputs and outputs together, since none may be shared between the
		// two kinds either.
		TSet<FGuid> Ids;
		for (int32 Index = 0; Index < Inputs.Num(); ++Index)
		{
			const FInputForm& Expected = Form.Inputs[Index];
			const UMaterialExpressionFunctionInput* Input = Inputs[Index].ExpressionInput;
			SCOPED_TRACE(TCHAR_TO_UTF8(Expected.Name));
			EXPECT_STREQ(TCHAR_TO_UTF8(*Input->InputName.ToString()), TCHAR_TO_UTF8(Expected.Name));
			EXPECT_EQ(Input->InputType.GetValue(), Expected.Type);
			EXPECT_EQ(Input->bUsePreviewValueAsDefault, !Expected.bRequired);
			// The input expression must belong to this very function, not to another one it was
			// taken from.
			EXPECT_EQ(Input->GetOuter(), Function);
			Ids.Add(Input->Id);
		}
		ASSERT_EQ(Outputs.Num(), Form.Outputs.Num());
		for (int32 Index = 0; Index < Outputs.Num(); ++Index)
		{
			const UMaterialExpressionFunctionOutput* Output = Outputs[Index].ExpressionOutput;
			SCOPED_TRACE(TCHAR_TO_UTF8(Form.Outputs[Index]));
			EXPECT_STREQ(TCHAR_TO_UTF8(*Output->OutputName.ToString()), TCHAR_TO_UTF8(Form.Outputs[Index]));
			EXPECT_NE(Output->A.Expression, nullptr) << "every output is computed";
			Ids.Add(Output->Id);
		}
		// An input or output whose id was never set would add the zero GUID. Taking that out makes
		// the count fall short, as a duplicate does. MakeFloat2 needs 2 + 1 = 3 distinct ids; if X
		// and Y shared one, the set would hold 2.
		Ids.Remove(FGuid());
		EXPECT_EQ(Ids.Num(), Inputs.Num() + Outputs.Num()) << "calls find each input and output again by an id of its own";
	}
}

// The text gives each link three times: on the pins at both ends and in the call's FunctionInputs.
// The test then looks for the link in the graph and in the expressions, first after pasting and
// again after a reload.
TEST_F(EngineMaterialFunctionNodeTextTest, PastedCallsOfEngineFunctionsTakeTheirPinsKeepTheirLinksAndCompileBeforeAndAfterASave)
{
	// These paths go into the text, find the pasted calls by package name and select the expected
	// form in FormOf, so they must be spelled as in EngineFunctions.
	const TCHAR* const MakeFloat3 = TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/MakeFloat3");
	const TCHAR* const BreakOut = TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/BreakOutFloat3Components");
	const TCHAR* const CheapContrastRGB = TEXT("/Engine/Functions/Engine_MaterialFunctions01/ImageAdjustment/CheapContrast_RGB");
	const TCHAR* const Fresnel = TEXT("/Engine/Functions/Engine_MaterialFunctions02/Fresnel_Function");
	const TCHAR* const WorldAligned = TEXT("/Engine/Functions/Engine_MaterialFunctions01/Texturing/WorldAlignedTexture");
	const TCHAR* const Constant = TEXT("MaterialExpressionConstant");
	const TCHAR* const TextureObject = TEXT("MaterialExpressionTextureObject");

	// 1 Constant -> X, Y, Z of 2 MakeFloat3 and Contrast of 4; 2 -> Float3 of 3 BreakOut and In of 4 CheapContrast_RGB;
	// 3's G -> Power of 5 Fresnel, whose other inputs stay open; 6 Texture Object -> 7 WorldAlignedTexture.
	const FString Text =
		NodeText(1, Constant, TEXT("      R=0.250000\n"), PinText(1, 1, TEXT("Output"), Output, {{2, 1}, {2, 2}, {2, 3}, {4, 2}})) +
		NodeText(2, CallClass,
			CallProperties(2, MakeFloat3, {{TEXT("X"), 1, Constant}, {TEXT("Y"), 1, Constant}, {TEXT("Z"), 1, Constant}}, {TEXT("Result")}),
			PinText(2, 1, TEXT("X (S)"), Required, {{1, 1}}) + PinText(2, 2, TEXT("Y (S)"), Required, {{1, 1}}) + PinText(2, 3, TEXT("Z (S)"), Required, {{1, 1}}) +
				PinText(2, 4, TEXT("Result"), Output, {{3, 1}, {4, 1}})) +
		NodeText(3, CallClass, CallProperties(3, BreakOut, {{TEXT("Float3"), 2, CallClass}}, {TEXT("R"), TEXT("G"), TEXT("B")}),
			PinText(3, 1, TEXT("Float3 (V3)"), Required, {{2, 4}}) + PinText(3, 2, TEXT("R"), Output) + PinText(3, 3, TEXT("G"), Output, {{5, 4}}) +
				PinText(3, 4, TEXT("B"), Output)) +
		NodeText(4, CallClass, CallProperties(4, CheapContrastRGB, {{TEXT("In"), 2, CallClass}, {TEXT("Contrast"), 1, Constant}}, {TEXT("Result")}),
			PinText(4, 1, TEXT("In (V3)"), Required, {{2, 4}}) + PinText(4, 2, TEXT("Contrast (S)"), Required, {{1, 1}}) + PinText(4, 3, TEXT("Result"), Output)) +
		NodeText(5, CallClass,
			CallProperties(5, Fresnel,
				{{TEXT("Normal Vector")}, {TEXT("Camera Vector")}, {TEXT("Invert Fresnel")}, {TEXT("Power"), 3, CallClass, 1},
					{TEXT("Use Cheap Contrast")}, {TEXT("Cheap Contrast Dark")}, {TEXT("Cheap Contrast Bright")}, {TEXT("Clamp Fresnel Dot Product")}},
				{TEXT("Result")}),
			PinText(5, 1, TEXT("Normal Vector (V3)"), Optional) + PinText(5, 2, TEXT("Camera Vector (V3)"), Optional) + PinText(5, 3, TEXT("Invert Fresnel (SB)"), Optional) +
				PinText(5, 4, TEXT("Power (S)"), Optional, {{3, 3}}) + PinText(5, 5, TEXT("Use Cheap Contrast (SB)"), Optional) +
				PinText(5, 6, TEXT("Cheap Contrast Dark (S)"), Optional) + PinText(5, 7, TEXT("Cheap Contrast Bright (S)"), Optional) +
				PinText(5, 8, TEXT("Clamp Fresnel Dot Product (SB)"), Optional) + PinText(5, 9, TEXT("Result"), Output)) +
		NodeText(6, TextureObject, TEXT("      Texture=\"/Script/Engine.Texture2D'/Engine/EngineResources/DefaultTexture.DefaultTexture'\"\n"),
			PinText(6, 1, TEXT("Output"), Output, {{7, 1}})) +
		NodeText(7, CallClass,
			CallProperties(7, WorldAligned,
				{{TEXT("TextureObject"), 6, TextureObject}, {TEXT("TextureSize")}, {TEXT("WorldPosition")}, {TEXT("Export Float 4")},
					{TEXT("World Space Normal")}, {TEXT("ProjectionTransitionContrast")}},
				{TEXT("XYZ Texture"), TEXT("XY Texture"), TEXT("Z Texture")}),
			PinText(7, 1, TEXT("TextureObject (T2d)"), Required, {{6, 1}}) + PinText(7, 2, TEXT("TextureSize (V3)"), Optional) +
				PinText(7, 3, TEXT("WorldPosition (V3)"), Optional) + PinText(7, 4, TEXT("Export Float 4 (SB)"), Optional) +
				PinText(7, 5, TEXT("World Space Normal (V3)"), Optional) + PinText(7, 6, TEXT("ProjectionTransitionContrast (S)"), Optional) +
				PinText(7, 7, TEXT("XYZ Texture"), Output) + PinText(7, 8, TEXT("XY Texture"), Output) + PinText(7, 9, TEXT("Z Texture"), Output));

	// The material gets a package of its own under the name it is later saved as. RF_Public and
	// RF_Standalone are the usual flags of an asset and keep it from being collected while nothing
	// refers to it.
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/M_EngineFunctionCalls")), TEXT("M_EngineFunctionCalls"), RF_Public | RF_Standalone);
	UMaterialGraph* Graph = MakeGraph(Material);
	// Must exist before the import, so that warnings logged while the text is read are counted.
	FLogCapture Capture;
	TSet<UEdGraphNode*> Pasted;
	int32 Skipped = 0;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Pasted, Skipped);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 0);
	// One for each NodeText call above. The later steps look these nodes up, so the test stops
	// here if one is absent.
	ASSERT_EQ(Pasted.Num(), 7);
	EXPECT_EQ(Skipped, 0);

	/** The node calling the function of that package, or the node of that expression class. */
	const auto CallNode = [](const UEdGraph* InGraph, const TCHAR* Path)
	{
		return FindNode(InGraph, [Path](const UMaterialExpression& Expression)
			{
				const UMaterialExpressionMaterialFunctionCall* Call = Cast<UMaterialExpressionMaterialFunctionCall>(&Expression);
				// GetOutermost is the function's package, so its name is compared with the path as
				// it stands, without an object name. A call that did not find its function has a
				// null MaterialFunction and does not match.
				return Call && Call->MaterialFunction && Call->MaterialFunction->GetOutermost()->GetName().Equals(Path, ESearchCase::CaseSensitive);
			});
	};
	const auto ClassNode = [](const UEdGraph* InGraph, const TCHAR* ClassName)
	{
		// Takes the first node of the class, which is enough for the constant and the texture
		// object, as the text has one of each. Calls share a class and have to be found by path.
		return FindNode(InGraph, [ClassName](const UMaterialExpression& Expression) { return Expression.GetClass()->GetName().Equals(ClassName, ESearchCase::CaseSensitive); });
	};

	// Each link the text makes into a call: the call's input and its pin, and the node and output pin it reads.
	struct FExpectedLink
	{
		const TCHAR* Call;
		// The name in the expression's FunctionInputs; Pin below is the same input as the graph
		// names it, with the type suffix.
		const TCHAR* Input;
		const TCHAR* Pin;
		// Set when the source is itself a function call, otherwise null. In each row exactly one
		// of FromCall and FromClass is given.
		const TCHAR* FromCall;
		const TCHAR* FromClass;
		const TCHAR* FromPin;
		// The index kept in the reading expression, while FromPin names the output on the graph
		// side. Both must lead to the same output.
		int32 OutputIndex;
	};
	// The Fresnel row is the one with an index above 0. In the text, Power links to pin 3 of node
	// 3, whose pins are Float3, R, G and B; counted among the outputs alone, G is index 1.
	const FExpectedLink Links[] = {
		{MakeFloat3, TEXT("X"), TEXT("X (S)"), nullptr, Constant, TEXT("Output"), 0},
		{MakeFloat3, TEXT("Z"), TEXT("Z (S)"), nullptr, Constant, TEXT("Output"), 0},
		{BreakOut, TEXT("Float3"), TEXT("Float3 (V3)"), MakeFloat3, nullptr, TEXT("Result"), 0},
		{CheapContrastRGB, TEXT("In"), TEXT("In (V3)"), MakeFloat3, nullptr, TEXT("Result"), 0},
		{CheapContrastRGB, TEXT("Contrast"), TEXT("Contrast (S)"), nullptr, Constant, TEXT("Output"), 0},
		{Fresnel, TEXT("Power"), TEXT("Power (S)"), BreakOut, nullptr, TEXT("G"), 1},
		{WorldAligned, TEXT("TextureObject"), TEXT("TextureObject (T2d)"), nullptr, TextureObject, TEXT("Output"), 0},
	};
	// Run on the pasted graph and on the one built after loading. It returns void, as the ASSERT
	// macros need, and an ASSERT that fails leaves just this lambda.
	const auto ExpectCalls = [&](const UEdGraph* InGraph)
	{
		for (const TCHAR* Path : {MakeFloat3, BreakOut, CheapContrastRGB, Fresnel, WorldAligned})
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Path));
			const UMaterialGraphNode* Node = CallNode(InGraph, Path);
			ASSERT_NE(Node, nullptr);
			// Compares names, order and number of pins in one step, so an extra, missing or moved
			// pin shows up in the failure message with both lists.
			EXPECT_EQ(PinList(Node), ExpectedPinList(FormOf(Path)));
			// The call now names the stand-in's inputs by their own ids, not the ids the text was copied with.
			const UMaterialExpressionMaterialFunctionCall* Call = CastChecked<UMaterialExpressionMaterialFunctionCall>(Node->MaterialExpression);
			for (const FFunctionExpressionInput& Input : Call->FunctionInputs)
			{
				// Set once the input has been matched to an input expression of the loaded
				// function; the id comparison below reads through it.
				ASSERT_NE(Input.ExpressionInput, nullptr);
				EXPECT_EQ(Input.ExpressionInputId, Input.ExpressionInput->Id);
			}
		}
		for (const FExpectedLink& Expected : Links)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Expected.Input));
			const UMaterialGraphNode* Reader = CallNode(InGraph, Expected.Call);
			// Picks the lookup by which of the two source fields the row fills in.
			const UMaterialGraphNode* Source = Expected.FromCall ? CallNode(InGraph, Expected.FromCall) : ClassNode(InGraph, Expected.FromClass);
			ASSERT_TRUE(Reader && Source);
			const UEdGraphPin* Pin = Reader->FindPin(Expected.Pin, EGPD_Input);
			ASSERT_NE(Pin, nullptr);
			// A material input reads a single output. Asserting the count also makes the access to
			// LinkedTo[0] below valid.
			ASSERT_EQ(Pin->LinkedTo.Num(), 1);
			EXPECT_EQ(Pin->LinkedTo[0]->GetOwningNode(), Source);
			EXPECT_STREQ(TCHAR_TO_UTF8(*Pin->LinkedTo[0]->PinName.ToString()), TCHAR_TO_UTF8(Expected.FromPin));
			const UMaterialExpressionMaterialFunctionCall* Call = CastChecked<UMaterialExpressionMaterialFunctionCall>(Reader->MaterialExpression);
			// From here on the expression side is checked. The compiler reads these inputs and not
			// the graph's pins, so a link present on the pins alone would be lost in compilation.
			const FFunctionExpressionInput* Input = Call->FunctionInputs.FindByPredicate(
				[&Expected](const FFunctionExpressionInput& Candidate) { return Candidate.Input.InputName.ToString().Equals(Expected.Input, ESearchCase::CaseSensitive); });
			ASSERT_NE(Input, nullptr);
			EXPECT_EQ(Input->Input.Expression, Source->MaterialExpression);
			EXPECT_EQ(Input->Input.OutputIndex, Expected.OutputIndex);
		}
		// The inputs the text leaves open stay open.
		const UEdGraphPin* Normal = CallNode(InGraph, Fresnel)->FindPin(TEXT("Normal Vector (V3)"), EGPD_Input);
		ASSERT_NE(Normal, nullptr);
		EXPECT_TRUE(Normal->LinkedTo.IsEmpty());
	};
	{
		SCOPED_TRACE("pasted");
		ExpectCalls(Graph);
	}

	// Translation starts at the material's own inputs and follows links backwards. These three
	// connections reach all seven nodes: CheapContrast_RGB leads to MakeFloat3 and the constant,
	// Fresnel to BreakOut, and WorldAlignedTexture to the texture object.
	Material->BaseColor.Connect(0, CallNode(Graph, CheapContrastRGB)->MaterialExpression);
	Material->Roughness.Connect(0, CallNode(Graph, Fresnel)->MaterialExpression);
	Material->EmissiveColor.Connect(0, CallNode(Graph, WorldAligned)->MaterialExpression);
	EXPECT_EQ(CompileErrors(Material), TEXT(""));

	UMaterial* Reloaded = SaveAndReload(Material);
	ASSERT_NE(Reloaded, nullptr);
	// The pointers from a call to the function's input and output expressions are transient and
	// not saved. Each call fetches them again here, before ExpectCalls asserts that they are set.
	for (UMaterialExpression* Expression : Reloaded->GetExpressions())
	{
		if (UMaterialExpressionMaterialFunctionCall* Call = Cast<UMaterialExpressionMaterialFunctionCall>(Expression))
		{
			Call->UpdateFromFunctionResource();
		}
	}
	{
		SCOPED_TRACE("saved and loaded again");
		// The new graph is built from the loaded expressions, so the links found here are those
		// that survived in the expressions' saved inputs.
		ExpectCalls(MakeGraph(Reloaded));
	}
	EXPECT_EQ(CompileErrors(Reloaded), TEXT(""));
	UnloadTestPackage(TEXT("/Game/M_EngineFunctionCalls"));
}

namespace EngineMaterialFunctionNodeText
{
	/** A material of its own package, under "/Game/", built in code. */
	UMaterial* NewTestMaterial(const TCHAR* Name)
	{
		// The object takes the name of its package, as with any asset: "M_FunctionTypes0" lies in
		// "/Game/M_FunctionTypes0". The joined string lasts until the end of the statement, long
		// enough for CreatePackage.
		return NewObject<UMaterial>(CreatePackage(*(FString(TEXT("/Game/")) + Name)), Name, RF_Public | RF_Standalone);
	}

	// T must be a material expression class. The expression is owned by the material, points back
	// to it and is entered in its list, but it has no effect on compilation until something links
	// to it.
	template <typename T>
	T* AddExpression(UMaterial* Material)
	{
		T* Expression = NewObject<T>(Material);
		Expression->Material = Material;
		Material->Expressions.Add(Expression);
		return Expression;
	}

	/** A call of the function, with its inputs and outputs made the function's, as placing one in the editor does. */
	UMaterialExpressionMaterialFunctionCall* AddCall(UMaterial* Material, UMaterialFunctionInterface* Function)
	{
		UMaterialExpressionMaterialFunctionCall* Call = AddExpression<UMaterialExpressionMaterialFunctionCall>(Material);
		Call->MaterialFunction = Function;
		// Has to follow the assignment above, because it reads the inputs and outputs from
		// MaterialFunction. Pass finds an input by name only after this has filled FunctionInputs.
		Call->UpdateFromFunctionResource();
		return Call;
	}

	/** Links the call's input of that name to an output of another expression. */
	void Pass(UMaterialExpressionMaterialFunctionCall* Call, const TCHAR* InputName, UMaterialExpression* From, int32 OutputIndex = 0)
	{
		FFunctionExpressionInput* Input = Call->FunctionInputs.FindByPredicate(
			[InputName](const FFunctionExpressionInput& Candidate) { return Candidate.Input.InputName.ToString().Equals(InputName, ESearchCase::CaseSensitive); });
		// A name the function does not have is a mistake in the test itself, so it stops here
		// instead of appearing as a compile error.
		check(Input);
		Input->Input.Connect(OutputIndex, From);
	}
}

// Each case builds a small material around one call and states the full error text expected. This
// covers both directions of typing: what a function accepts, and what its result is to the node
// that reads it.
TEST_F(EngineMaterialFunctionNodeTextTest, CallsCompileWithTheTypesTheirFunctionsTakeAndGiveAndReportWhatTheyLack)
{
	// A function that calls itself through its own body, which the translation must stop at.
	UMaterialFunction* SelfCalling = NewObject<UMaterialFunction>(CreatePackage(TEXT("/Game/MF_SelfCalling")), TEXT("MF_SelfCalling"), RF_Public | RF_Standalone);
	UMaterialExpressionMaterialFunctionCall* Inner = NewObject<UMaterialExpressionMaterialFunctionCall>(SelfCalling);
	// Expressions inside a function name it as their owner in Function, where those of a material
	// set Material. MaterialFunction, set further down, is the function being called; here both
	// are the same object.
	Inner->Function = SelfCalling;
	UMaterialExpressionFunctionOutput* Result = NewObject<UMaterialExpressionFunctionOutput>(SelfCalling);
	Result->OutputName = TEXT("Result");
	// Calls match outputs by id, so the output needs one that is not zero.
	Result->Id = FGuid(0x5E1F, 0, 0, 1);
	Result->Function = SelfCalling;
	// The output must be listed before Inner is updated, since the update collects the function's
	// inputs and outputs from these expressions.
	SelfCalling->FunctionExpressions = {Inner, Result};
	Inner->MaterialFunction = SelfCalling;
	Inner->UpdateFromFunctionResource();
	// Closes the loop: Result reads output 0 of Inner, which is Result of the same function. It
	// comes after the update, which gives Inner the function's output list.
	Result->A.Connect(0, Inner);

	struct FCase
	{
		// Shown by SCOPED_TRACE when the case fails, as the materials themselves are told apart by
		// number alone.
		const char* Why;
		// A TFunction and not a plain function pointer, because the last case captures
		// SelfCalling.
		TFunction<void(UMaterial*)> Build;
		// The entire text that CompileErrors must return; an empty string means that the material
		// has to compile.
		const TCHAR* Errors;
	};
	const FCase Cases[] = {
		{"an input the call must link is open",
			[](UMaterial* Material)
			{
				// MakeFloat3 requires X, Y and Z. Two are linked below, so the single error has to
				// name Z.
				UMaterialExpressionMaterialFunctionCall* Call = AddCall(Material, LoadEngineFunction(TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/MakeFloat3")));
				UMaterialExpressionConstant* One = AddExpression<UMaterialExpressionConstant>(Material);
				Pass(Call, TEXT("X"), One);
				Pass(Call, TEXT("Y"), One);
				Material->BaseColor.Connect(0, Call);
			},
			TEXT("(Node MaterialFunctionCall) Missing function input 'Z'")},
		{"a two-channel vector where the function takes three",
			[](UMaterial* Material)
			{
				UMaterialExpressionMaterialFunctionCall* Call =
					AddCall(Material, LoadEngineFunction(TEXT("/Engine/Functions/Engine_MaterialFunctions02/Utility/BreakOutFloat3Components")));
				// A texture coordinate yields two channels, float2, while Float3 is declared as a
				// three-channel vector. The missing channel is not filled in.
				Pass(Call, TEXT("Float3"), AddExpression<UMaterialExpressionTextureCoordinate>(Material));
				Material->Roughness.Connect(0, Call);
			},
			TEXT("(Node MaterialFunctionCall) Cannot cast from smaller type float2 to larger type float3.")},
		{"a scalar where the function takes a texture",
			[](UMaterial* Material)
			{
				UMaterialExpressionMaterialFunctionCall* Call =
					AddCall(Material, LoadEngineFunction(TEXT("/Engine/Functions/Engine_MaterialFunctions01/Texturing/WorldAlignedTexture")));
				// The texture input is the one required input here, so the wrong type is the sole
				// cause of an error.
				Pass(Call, TEXT("TextureObject"), AddExpression<UMaterialExpressionConstant>(Material));
				Material->EmissiveColor.Connect(0, Call);
			},
			TEXT("(Node MaterialFunctionCall) Cannot cast from float to texture.")},
		{"the type the body gives reaches what reads the call",
			[](UMaterial* Material)
			{
				// The four required inputs are linked and Contrast stays open, which its form
				// allows. The call itself is therefore valid, and the error must come from the
				// node that reads it.
				UMaterialExpressionMaterialFunctionCall* Call = AddCall(Material, LoadEngineFunction(TEXT("/Engine/Functions/Engine_MaterialFunctions02/Texturing/HeightLerp")));
				UMaterialExpressionConstant3Vector* Color = AddExpression<UMaterialExpressionConstant3Vector>(Material);
				UMaterialExpressionConstant* Half = AddExpression<UMaterialExpressionConstant>(Material);
				Pass(Call, TEXT("A"), Color);
				Pass(Call, TEXT("B"), Color);
				Pass(Call, TEXT("Transition Phase"), Half);
				Pass(Call, TEXT("Height Texture"), Half);
				UMaterialExpressionMultiply* Multiply = AddExpression<UMaterialExpressionMultiply>(Material);
				// Output 0 is Results, a float3 because A and B are. Multiplied by the float2 of
				// the texture coordinate it gives an error at the Multiply node, which shows that
				// the call passed on its body's type.
				Multiply->A.Connect(0, Call);
				Multiply->B.Connect(0, AddExpression<UMaterialExpressionTextureCoordinate>(Material));
				Material->BaseColor.Connect(0, Multiply);
			},
			TEXT("(Node Multiply) Arithmetic between types float3 and float2 are undefined")},
		{"open inputs that fall back on their previews, the texture given",
			[](UMaterial* Material)
			{
				// Of the five inputs TextureObject alone is required; the other four stay open and
				// must take their preview values without an error.
				UMaterialExpressionMaterialFunctionCall* Normal =
					AddCall(Material, LoadEngineFunction(TEXT("/Engine/Functions/Engine_MaterialFunctions01/Texturing/WorldAlignedNormal")));
				// The class is looked up by name at run time, so AddExpression, which needs the
				// type, cannot be used. The two lines below do the same registration by hand.
				UMaterialExpression* Texture = NewObject<UMaterialExpression>(Material, FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionTextureObject")));
				Texture->Material = Material;
				Material->Expressions.Add(Texture);
				Pass(Normal, TEXT("TextureObject"), Texture);
				Material->Normal.Connect(0, Normal);
			},
			TEXT("")},
		{"a function that calls itself",
			[SelfCalling](UMaterial* Material) { Material->BaseColor.Connect(0, AddCall(Material, SelfCalling)); },
			TEXT("(Node MaterialFunctionCall) Material function MF_SelfCalling calls itself")},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The number gives each case a package and material of its own, M_FunctionTypes0 to
		// M_FunctionTypes5, so no case sees expressions of an earlier one.
		UMaterial* Material = NewTestMaterial(*FString::Printf(TEXT("M_FunctionTypes%d"), Index++));
		Case.Build(Material);
		// Compares the whole joined text, so a further error on a second line fails the case as
		// surely as a missing one.
		EXPECT_EQ(CompileErrors(Material), Case.Errors);
	}
}
