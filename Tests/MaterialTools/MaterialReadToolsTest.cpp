/*
 * Checks describe_material, material_overview and compile_material against engine assets and
 * against small graphs built in memory. The fixture points the module at a free loopback port and
 * a known token before loading it, then tests wire expressions together, post a request and
 * compare the JSON reply. Post returns the whole envelope for refusals, and Data unwraps the
 * payload of a success. The last test opens a material in its editor and calls the compile handler
 * from a worker thread, which needs the game thread to keep pumping meanwhile.
 */
#include "Editor.h"
#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "Engine/Texture2D.h"
#include "LoopbackHttp.h"
#include "MaterialEditor.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionAdd.h"
#include "Materials/MaterialExpressionAntialiasedTextureMask.h"
#include "Materials/MaterialExpressionConstant.h"
#include "Materials/MaterialExpressionConstant3Vector.h"
#include "Materials/MaterialExpressionConstant4Vector.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionOneMinus.h"
#include "Materials/MaterialExpressionParticleSubUV.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Materials/MaterialExpressionShadingModel.h"
#include "Materials/MaterialExpressionTextureCoordinate.h"
#include "Materials/MaterialExpressionTextureSample.h"
#include "Materials/MaterialExpressionTextureSampleParameter2D.h"
#include "Materials/MaterialExpressionVertexColor.h"
#include "Materials/MaterialInstanceConstant.h"
#include "MaterialGraph/MaterialGraph.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The material read and compile tools through the real tool server with its token, and in process from a worker thread.
namespace
{
	// The server keeps the first token it reads for the process: every suite of this program sends this one.
	const char* const MaterialToken = "material-tools-token";

	// Starts the module for each test and takes it down afterwards. The private members are
	// constructed before the constructor body and before SetUp, and destroyed after TearDown, so
	// the environment variables hold for the module's whole life in a test.
	class MaterialReadToolsTest : public testing::Test
	{
	protected:
		MaterialReadToolsTest() { LoadEditorModules(); }

		void SetUp() override
		{
			// Loaded here and not in the constructor because gtest's fatal assertions cannot be
			// used in constructors. A failure at this point also keeps the test body from running.
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			// Without a running server each post would fail for a reason that has nothing to do
			// with materials.
			ASSERT_TRUE(FOrlixAIModule::Get().bServerRunning);
			Material = MakeMaterial(TEXT("M_Read"));
		}

		// Takes things down in the reverse of their use: editors that hold assets first, then the
		// module with its server, then the packages.
		void TearDown() override
		{
			// Runs for tests that open no editor too, where there is nothing to close. It also
			// covers a test that stopped before its own close call.
			if (UAssetEditorSubsystem* Subsystem = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>())
			{
				for (UObject* Asset : Subsystem->GetAllEditedAssets())
				{
					Subsystem->CloseAllEditorsForAsset(Asset);
				}
			}
			FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
			for (const FString& Package : CreatedPackages)
			{
				UnloadTestPackage(*Package);
			}
		}

		/** An asset of the test project, unloaded after the test. */
		template <typename T>
		T* MakeAsset(const TCHAR* Name)
		{
			// The package name is recorded before the object is made, so TearDown unloads it
			// however the test ends.
			const FString PackageName = FString(TEXT("/Game/Tests/")) + Name;
			CreatedPackages.Add(PackageName);
			// RF_Standalone keeps the asset through garbage collection although nothing but the
			// test's raw pointer refers to it, and RF_Public lets other packages refer to it.
			return NewObject<T>(CreatePackage(*PackageName), T::StaticClass(), Name, RF_Public | RF_Standalone);
		}

		UMaterial* MakeMaterial(const TCHAR* Name) { return MakeAsset<UMaterial>(Name); }

		// Makes an expression inside the material and enters it in the material's list. The
		// optional name becomes the object's name, which describe_material reports as the id;
		// without one the engine generates a name.
		template <typename T>
		T* Add(UMaterial* Target, const TCHAR* Name = nullptr)
		{
			T* Expression = NewObject<T>(Target, T::StaticClass(), Name ? FName(Name) : NAME_None);
			// The link back to the owner and the entry in Expressions are set by hand, as
			// NewObject knows nothing of either.
			Expression->Material = Target;
			Target->Expressions.Add(Expression);
			return Expression;
		}

		/** The reply envelope of a route for a body. */
		TSharedPtr<FJsonObject> Post(const char* Route, const FString& Body) const
		{
			const FLoopbackReply Reply = Client.Post(Route, TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", MaterialToken}});
			// Refusals arrive with status 200 as well. Whether a request succeeded is told by the
			// envelope's success field.
			EXPECT_EQ(Reply.Status, 200);
			TSharedPtr<FJsonObject> Envelope;
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Envelope)) << Reply.Body;
			// An unreadable body has already been recorded as a failure; the empty object lets
			// callers read fields without a null check.
			return Envelope.IsValid() ? Envelope : MakeShared<FJsonObject>();
		}

		/** The data of a successful reply naming a material. */
		TSharedPtr<FJsonObject> Data(const char* Route, const FString& MaterialPath) const
		{
			// The path is put into the JSON unescaped, so it must not contain quotes or
			// backslashes.
			const TSharedPtr<FJsonObject> Envelope = Post(Route, FString::Printf(TEXT("{\"material\":\"%s\"}"), *MaterialPath));
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << Route << " " << TCHAR_TO_UTF8(*MaterialPath);
			const TSharedPtr<FJsonObject>* Found = nullptr;
			// A reply without data gives an empty object, after the success check above has
			// reported the cause.
			return Envelope->TryGetObjectField(TEXT("data"), Found) ? *Found : MakeShared<FJsonObject>();
		}

		// Finds an expression by object name in a describe_material reply, or returns null. The
		// pointer leads to one shared slot that the next hit overwrites, so the result is copied
		// or compared with null before another search.
		static const TSharedPtr<FJsonObject>* FindById(const TSharedPtr<FJsonObject>& Reply, const FString& Id)
		{
			for (const TSharedPtr<FJsonValue>& Value : Reply->GetArrayField(TEXT("expressions")))
			{
				if (Value->AsObject()->GetStringField(TEXT("id")) == Id)
				{
					// Static because the caller gets its address, which has to outlive this call.
					static TSharedPtr<FJsonObject> Found;
					Found = Value->AsObject();
					return &Found;
				}
			}
			return nullptr;
		}

		// Flattens a JSON array to strings: with a key it takes that field of each object, without
		// one the elements themselves. Order is kept, so comparing the result also checks the
		// order of the reply.
		static TArray<FString> Strings(const TArray<TSharedPtr<FJsonValue>>& Values, const TCHAR* Key = nullptr)
		{
			TArray<FString> Out;
			for (const TSharedPtr<FJsonValue>& Value : Values)
			{
				Out.Add(Key ? Value->AsObject()->GetStringField(Key) : Value->AsString());
			}
			return Out;
		}

		UMaterial* Material = nullptr;

	private:
		TArray<FString> CreatedPackages;
		FScopedHomeDirectory Home;
		// Telemetry's mirror goes to the project's Saved/Logs.
		FScopedTestProject Project;
		// Declared before PortVariable and Client, which read it in their initialisers; members
		// are initialised in the order of declaration.
		uint32 Port = FindFreeLoopbackPort();
		// Set when the fixture is constructed, before SetUp loads the module that is to listen on
		// this port.
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(Port)};
		FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(MaterialToken)};
		FLoopbackHttpClient Client{Port};
	};
}

// Uses assets that come with the engine, so loading from disk is covered as well as objects made
// in memory. A material and a material function are both described, and each reports its own type.
TEST_F(MaterialReadToolsTest, EngineContentIsDescribedAndSummarised)
{
	const TSharedPtr<FJsonObject> Default = Data("/api/v1/describe_material", TEXT("/Engine/EngineMaterials/DefaultMaterial"));
	EXPECT_EQ(Default->GetStringField(TEXT("type")), TEXT("material"));
	EXPECT_FALSE(Default->GetBoolField(TEXT("editor_open")));
	// The list must match in full and in order, so an additional root connection would fail as
	// well.
	EXPECT_EQ(Strings(Default->GetArrayField(TEXT("root_connections")), TEXT("property")), (TArray<FString>{TEXT("BaseColor"), TEXT("Roughness")}));
	EXPECT_EQ(Default->GetNumberField(TEXT("expression_count")), 2);

	const TSharedPtr<FJsonObject> Function = Data("/api/v1/describe_material", TEXT("/Engine/Functions/Engine_MaterialFunctions01/Shading/PowerToRoughness"));
	EXPECT_EQ(Function->GetStringField(TEXT("type")), TEXT("material_function"));
	// A function has inputs and outputs where a material has root connections.
	EXPECT_FALSE(Function->GetArrayField(TEXT("function_inputs")).IsEmpty());
	EXPECT_FALSE(Function->GetArrayField(TEXT("function_outputs")).IsEmpty());
	EXPECT_GT(Function->GetArrayField(TEXT("expressions")).Num(), 1);

	const TSharedPtr<FJsonObject> Overview = Data("/api/v1/material_overview", TEXT("/Engine/Functions/Engine_MaterialFunctions01/Shading/PowerToRoughness"));
	EXPECT_EQ(Overview->GetStringField(TEXT("type")), TEXT("material_function"));
	EXPECT_TRUE(Overview->HasField(TEXT("expression_count")));
	// The overview gives the number of expressions but not the list, which is what sets it apart
	// from describe_material.
	EXPECT_FALSE(Overview->HasField(TEXT("expressions")));
	const TSharedPtr<FJsonObject> DefaultOverview = Data("/api/v1/material_overview", TEXT("/Engine/EngineMaterials/DefaultMaterial"));
	EXPECT_EQ(DefaultOverview->GetStringField(TEXT("shading_model")), TEXT("MSM_DefaultLit"));
	EXPECT_EQ(DefaultOverview->GetArrayField(TEXT("scalar_parameters")).Num(), 0);
}

// Groups the refusals of all three routes. The error code is compared exactly, but for the
// suggestions the table just asks whether there are any.
TEST_F(MaterialReadToolsTest, BadRequestsFailWithTheirCodes)
{
	UMaterialInstanceConstant* Instance = MakeAsset<UMaterialInstanceConstant>(TEXT("MI_Read"));
	// The instance has a proper parent, so it is refused for being an instance and not for being
	// incomplete.
	Instance->Parent = Material;
	struct FCase
	{
		const char* Route;
		const TCHAR* Body;
		const TCHAR* Code;
		// True when the error must carry at least one suggestion, false when the list must be
		// missing or empty.
		bool bSuggestions;
		const char* Reason;
	};
	// The same path can be accepted by one route and refused by another: the material function
	// here can be described but not compiled, and MI_Read is refused by describe and compile while
	// an instance has an overview.
	const FCase Cases[] = {
		{"/api/v1/describe_material", TEXT("[1]"), TEXT("INVALID_JSON"), false, "not an object"},
		{"/api/v1/material_overview", TEXT("{}"), TEXT("MISSING_FIELD"), true, "no material"},
		{"/api/v1/compile_material", TEXT("{\"material\":\"\"}"), TEXT("MISSING_FIELD"), true, "empty material"},
		{"/api/v1/describe_material", TEXT("{\"material\":\"/Game/Tests/MI_Read\"}"), TEXT("NOT_A_BASE_MATERIAL"), true, "an instance has no graph"},
		{"/api/v1/compile_material", TEXT("{\"material\":\"/Game/Tests/MI_Read\"}"), TEXT("NOT_A_BASE_MATERIAL"), true, "an instance has no shaders"},
		{"/api/v1/material_overview", TEXT("{\"material\":\"/Game/__DoesNotExist__/M_Nope\"}"), TEXT("MATERIAL_NOT_FOUND"), true, "nothing there"},
		{"/api/v1/compile_material", TEXT("{\"material\":\"/Engine/Functions/Engine_MaterialFunctions01/Shading/PowerToRoughness\"}"), TEXT("MATERIAL_NOT_FOUND"),
			false, "functions are not compiled"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Envelope = Post(Case.Route, Case.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject> Error = Envelope->GetObjectField(TEXT("error"));
		EXPECT_EQ(Error->GetStringField(TEXT("error_code")), Case.Code);
		const TArray<TSharedPtr<FJsonValue>>* Suggestions = nullptr;
		// The and stops at a missing field, so the pointer is followed just when the lookup has
		// set it.
		EXPECT_EQ(Error->TryGetArrayField(TEXT("suggestions"), Suggestions) && !Suggestions->IsEmpty(), Case.bSuggestions);
	}
	const TSharedPtr<FJsonObject> Envelope = Post("/api/v1/describe_material", TEXT("{\"material\":\"/Game/Tests/MI_Read\"}"));
	// For an instance the suggestion is pinned word for word, as it sends the caller on to the
	// route that does accept instances.
	EXPECT_EQ(Strings(Envelope->GetObjectField(TEXT("error"))->GetArrayField(TEXT("suggestions"))),
		(TArray<FString>{TEXT("Use material_overview to inspect instance parameters and parent")}));
}

// Checks how the graph is written out: which order the roots take, how outputs are named and how
// open inputs look.
TEST_F(MaterialReadToolsTest, DescribeListsRootsInTableOrderAndInputsAsTheExpressionsReportThem)
{
	UMaterialExpressionConstant* Scalar = Add<UMaterialExpressionConstant>(Material, TEXT("Scalar"));
	UMaterialExpressionTextureSample* Sample = Add<UMaterialExpressionTextureSample>(Material, TEXT("Sample"));
	UMaterialExpressionOneMinus* Invert = Add<UMaterialExpressionOneMinus>(Material, TEXT("Invert"));
	// The first argument is the index of the source's output. A texture sample has RGB, R, G, B, A
	// and RGBA at 0 to 5, so 4 is the alpha channel.
	Invert->Input.Connect(4, Sample);
	// The roots are wired in an order unlike the expected one, FrontMaterial first and Roughness
	// last, so a reply that followed the order of wiring would fail.
	Material->FrontMaterial.Connect(0, Scalar);
	Material->Displacement.Connect(0, Scalar);
	Material->EmissiveColor.Connect(0, Sample);
	// Index 5 is RGBA, which the reply must give by name.
	Material->BaseColor.Connect(5, Sample);
	Material->Roughness.Connect(0, Invert);

	const TSharedPtr<FJsonObject> Reply = Data("/api/v1/describe_material", TEXT("/Game/Tests/M_Read"));
	const TArray<TSharedPtr<FJsonValue>>& Roots = Reply->GetArrayField(TEXT("root_connections"));
	EXPECT_EQ(Strings(Roots, TEXT("property")),
		(TArray<FString>{TEXT("BaseColor"), TEXT("Roughness"), TEXT("EmissiveColor"), TEXT("Displacement"), TEXT("FrontMaterial")}));
	EXPECT_EQ(Roots[0]->AsObject()->GetStringField(TEXT("from_output")), TEXT("RGBA")) << "a root names the output it reads";

	const TSharedPtr<FJsonObject> InvertJson = *FindById(Reply, TEXT("Invert"));
	// The class is reported without its MaterialExpression prefix.
	EXPECT_EQ(InvertJson->GetStringField(TEXT("class")), TEXT("OneMinus"));
	EXPECT_EQ(InvertJson->GetStringField(TEXT("title")), TEXT("1-x"));
	const TSharedPtr<FJsonObject> Input = InvertJson->GetArrayField(TEXT("inputs"))[0]->AsObject();
	EXPECT_EQ(Input->GetStringField(TEXT("name")), TEXT("None")) << "an unnamed input";
	EXPECT_EQ(Input->GetStringField(TEXT("from")), TEXT("Sample"));
	// An expression's input gives the output as an index, whereas a root connection gives its
	// name; the two use the same key from_output.
	EXPECT_EQ(Input->GetNumberField(TEXT("from_output")), 4);
	const TSharedPtr<FJsonObject> SampleJson = *FindById(Reply, TEXT("Sample"));
	// The position in this list is the index that Connect and from_output use.
	EXPECT_EQ(Strings(SampleJson->GetArrayField(TEXT("outputs")), TEXT("name")),
		(TArray<FString>{TEXT("RGB"), TEXT("R"), TEXT("G"), TEXT("B"), TEXT("A"), TEXT("RGBA")}));
	// An unconnected input is still listed, but without the from field.
	EXPECT_FALSE(SampleJson->GetArrayField(TEXT("inputs"))[0]->AsObject()->HasField(TEXT("from")));
}

// Overrides one of two scalars, so the same reply shows an overridden parameter next to an
// inherited one.
TEST_F(MaterialReadToolsTest, OverviewReportsInstanceOverridesAndParentValues)
{
	UMaterialExpressionScalarParameter* Bright = Add<UMaterialExpressionScalarParameter>(Material);
	Bright->ParameterName = TEXT("Bright");
	Bright->DefaultValue = 1.0f;
	UMaterialExpressionScalarParameter* Dim = Add<UMaterialExpressionScalarParameter>(Material);
	Dim->ParameterName = TEXT("Dim");
	Dim->DefaultValue = 0.25f;
	UMaterialExpressionTextureSampleParameter2D* Albedo = Add<UMaterialExpressionTextureSampleParameter2D>(Material);
	Albedo->ParameterName = TEXT("Albedo");
	UMaterialInstanceConstant* Instance = MakeAsset<UMaterialInstanceConstant>(TEXT("MI_Bright"));
	Instance->Parent = Material;
	// Written straight into the instance's array, so this read test does not depend on the tool
	// that sets overrides.
	FScalarParameterValue Override;
	Override.ParameterInfo = FMaterialParameterInfo(TEXT("Bright"));
	Override.ParameterValue = 0.3f;
	Instance->ScalarParameterValues.Add(Override);

	const TSharedPtr<FJsonObject> Reply = Data("/api/v1/material_overview", TEXT("/Game/Tests/MI_Bright"));
	EXPECT_EQ(Reply->GetStringField(TEXT("type")), TEXT("material_instance"));
	EXPECT_EQ(Reply->GetStringField(TEXT("parent")), Material->GetPathName());
	const TArray<TSharedPtr<FJsonValue>>& Scalars = Reply->GetArrayField(TEXT("scalar_parameters"));
	// Fatal, as both elements are read by index below.
	ASSERT_EQ(Scalars.Num(), 2);
	const TSharedPtr<FJsonObject> BrightJson = Scalars[0]->AsObject();
	EXPECT_EQ(BrightJson->GetStringField(TEXT("name")), TEXT("Bright"));
	// 0.3 is not exact in a float, hence the tolerance.
	EXPECT_NEAR(BrightJson->GetNumberField(TEXT("value")), 0.3, 1e-6);
	EXPECT_TRUE(BrightJson->GetBoolField(TEXT("overridden")));
	EXPECT_NEAR(BrightJson->GetNumberField(TEXT("parent_value")), 1.0, 1e-6);
	const TSharedPtr<FJsonObject> DimJson = Scalars[1]->AsObject();
	EXPECT_FALSE(DimJson->GetBoolField(TEXT("overridden")));
	EXPECT_NEAR(DimJson->GetNumberField(TEXT("value")), 0.25, 1e-6) << "an instance reads through to the parent";
	const TSharedPtr<FJsonObject> AlbedoJson = Reply->GetArrayField(TEXT("texture_parameters"))[0]->AsObject();
	// The value field is present and holds JSON null, which a reader can tell from a field left
	// out.
	EXPECT_EQ(AlbedoJson->TryGetField(TEXT("value"))->Type, EJson::Null) << "no texture set";
}

// Each row prepares a material of its own, since a setting left from one row could change what the
// next one reports.
TEST_F(MaterialReadToolsTest, OverviewSettingsTable)
{
	struct FCase
	{
		TFunction<void(UMaterial*)> Setup;
		const TCHAR* Key;
		// Null when the row checks just the flag and no text.
		const TCHAR* Text;
		// Expected result of shading_model_from_expression or is_substrate, taken together. False
		// therefore demands that both are false, while true is met by either.
		bool bFlag;
		const char* Reason;
	};
	const FCase Cases[] = {
		{[](UMaterial* M) { M->BlendMode = BLEND_Masked; }, TEXT("blend_mode"), TEXT("BLEND_Masked"), false, "enumeration text keeps its prefix"},
		{[this](UMaterial* M) {
			 M->SetShadingModel(MSM_FromMaterialExpression);
			 // Clear coat is added before subsurface, and subsurface has the lower enum value, so
			 // a report of the first model found would fail.
			 Add<UMaterialExpressionShadingModel>(M)->ShadingModel = MSM_ClearCoat;
			 Add<UMaterialExpressionShadingModel>(M)->ShadingModel = MSM_Subsurface;
		 },
			TEXT("shading_model"), TEXT("MSM_Subsurface"), true, "the lowest model of the expression's set"},
		{[this](UMaterial* M) { M->FrontMaterial.Connect(0, Add<UMaterialExpressionConstant>(M)); }, TEXT("is_substrate"), nullptr, true,
			"a wired front material"},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		// Gives M_Settings0, M_Settings1 and so on, one package per row, which TearDown unloads.
		const FString Name = FString::Printf(TEXT("M_Settings%d"), Index++);
		UMaterial* Subject = MakeMaterial(*Name);
		Case.Setup(Subject);
		const TSharedPtr<FJsonObject> Reply = Data("/api/v1/material_overview", TEXT("/Game/Tests/") + Name);
		if (Case.Text)
		{
			EXPECT_EQ(Reply->GetStringField(Case.Key), Case.Text);
		}
		EXPECT_EQ(Reply->GetBoolField(TEXT("shading_model_from_expression")) || Reply->GetBoolField(TEXT("is_substrate")), Case.bFlag);
	}
}

// Builds one small graph per row and compares the translator's messages in full. The rows cover
// type widths, open inputs, a cycle and a root that the material does not read.
TEST_F(MaterialReadToolsTest, CompileReportsTranslatorErrorsAndStatistics)
{
	struct FCase
	{
		TFunction<void(UMaterial*)> Setup;
		// Expected messages in the order of the reply; an empty array means that the material must
		// compile.
		TArray<FString> Messages;
		const char* Reason;
	};
	// OneMinus with an open input appears twice: wired to Roughness it is an error, wired to
	// Opacity of an opaque material it is not, because that root is never translated. The lambdas
	// capture this to reach the fixture's Add.
	const FCase Cases[] = {
		{[this](UMaterial* M) { M->BaseColor.Connect(0, Add<UMaterialExpressionConstant3Vector>(M)); }, {}, "clean"},
		{[this](UMaterial* M) {
			 // A texture coordinate is two wide and the constant three wide, and neither is a
			 // single value that could be spread over the other.
			 UMaterialExpressionMultiply* Multiply = Add<UMaterialExpressionMultiply>(M);
			 Multiply->A.Connect(0, Add<UMaterialExpressionTextureCoordinate>(M));
			 Multiply->B.Connect(0, Add<UMaterialExpressionConstant3Vector>(M));
			 M->BaseColor.Connect(0, Multiply);
		 },
			{TEXT("(Node Multiply) Arithmetic between types float2 and float3 are undefined")}, "widths that do not combine"},
		{[this](UMaterial* M) { M->BaseColor.Connect(0, Add<UMaterialExpressionTextureCoordinate>(M)); },
			{TEXT("(Node TextureCoordinate) Cannot cast from smaller type float2 to larger type float3.")}, "a root wider than its source"},
		{[this](UMaterial* M) {
			 // Roughness is wired first, yet its error is expected second, so the messages follow
			 // the translator's order of roots and not the order of wiring.
			 M->Roughness.Connect(0, Add<UMaterialExpressionOneMinus>(M));
			 M->EmissiveColor.Connect(0, Add<UMaterialExpressionTextureSample>(M));
		 },
			{TEXT("(Node TextureSample) Missing input texture"), TEXT("(Node OneMinus) Missing OneMinus input")}, "open required inputs"},
		{[this](UMaterial* M) { M->EmissiveColor.Connect(0, Add<UMaterialExpressionParticleSubUV>(M)); },
			{TEXT("(Node ParticleSubUV) Missing ParticleSubUV input texture")}, "a particle sub-image sample names itself in its error"},
		{[this](UMaterial* M) { M->Roughness.Connect(0, Add<UMaterialExpressionAntialiasedTextureMask>(M)); },
			{TEXT("(Node AntialiasedTextureMask) UMaterialExpressionAntialiasedTextureMask> Missing input texture")}, "an antialiased mask names its class in its error"},
		{[this](UMaterial* M) {
			 UMaterialExpressionAdd* First = Add<UMaterialExpressionAdd>(M);
			 UMaterialExpressionAdd* Second = Add<UMaterialExpressionAdd>(M);
			 // Each add reads the other, so a translator that merely followed the inputs would not
			 // come to an end.
			 First->A.Connect(0, Second);
			 Second->A.Connect(0, First);
			 M->Metallic.Connect(0, First);
		 },
			{TEXT("(Node Add) Cycle detected in the material graph")}, "a cycle ends"},
		{[this](UMaterial* M) { M->Opacity.Connect(0, Add<UMaterialExpressionOneMinus>(M)); }, {}, "an opaque material does not read Opacity"},
		{[this](UMaterial* M) {
			 UMaterialExpressionMultiply* Multiply = Add<UMaterialExpressionMultiply>(M);
			 Multiply->A.Connect(0, Add<UMaterialExpressionTextureCoordinate>(M));
			 // Output 2 of the constant is a single channel. It combines with the two-wide
			 // coordinate, and Roughness takes the two-wide product without an error, while
			 // BaseColor refused a source narrower than itself.
			 Multiply->B.Connect(2, Add<UMaterialExpressionConstant3Vector>(M));
			 M->Roughness.Connect(0, Multiply);
		 },
			{}, "a channel output is one channel wide"},
		{[this](UMaterial* M) {
			 UMaterialExpressionAdd* Sum = Add<UMaterialExpressionAdd>(M);
			 // Output 0 of the vertex colour is three wide and that of the four-component constant
			 // is four wide, as the expected message shows.
			 Sum->A.Connect(0, Add<UMaterialExpressionVertexColor>(M));
			 Sum->B.Connect(0, Add<UMaterialExpressionConstant4Vector>(M));
			 M->BaseColor.Connect(0, Sum);
		 },
			{TEXT("(Node Add) Arithmetic between types float3 and float4 are undefined")}, "an output is as wide as the channels it picks"},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const FString Name = FString::Printf(TEXT("M_Compile%d"), Index++);
		Case.Setup(MakeMaterial(*Name));
		// Data demands a successful envelope for the failing rows too: a compile that finds errors
		// is still a request that was answered. The outcome is in the payload's own success field.
		const TSharedPtr<FJsonObject> Reply = Data("/api/v1/compile_material", TEXT("/Game/Tests/") + Name);
		const bool bClean = Case.Messages.IsEmpty();
		EXPECT_EQ(Reply->GetBoolField(TEXT("success")), bClean);
		EXPECT_EQ(Reply->GetStringField(TEXT("status")), bClean ? TEXT("compiled") : TEXT("error"));
		EXPECT_EQ(Reply->GetNumberField(TEXT("errors")), Case.Messages.Num());
		// Compared as a whole list, so an additional message or a different order fails.
		EXPECT_EQ(Strings(Reply->GetArrayField(TEXT("messages"))), Case.Messages);
		const TSharedPtr<FJsonObject> Statistics = Reply->GetObjectField(TEXT("statistics"));
		EXPECT_EQ(Statistics->GetBoolField(TEXT("available")), bClean) << "a failed compile has no shader map";
		// Tied to the outcome in both directions: a count above zero for a clean compile and none
		// for a failed one.
		EXPECT_EQ(Statistics->GetNumberField(TEXT("pixel_shader_instructions")) > 0, bClean);
		EXPECT_FALSE(Reply->HasField(TEXT("warning")));
	}
}

// Compiles one material at the limit and one just past it, so that a comparison off by one would
// show.
TEST_F(MaterialReadToolsTest, CompileWarnsAboveSixteenSamplers)
{
	// One texture serves all samples. The sampler count still equals the number of samples, so it
	// is not a count of distinct textures.
	UTexture2D* Texture = MakeAsset<UTexture2D>(TEXT("T_Read"));
	for (const int32 Samplers : {16, 17})
	{
		SCOPED_TRACE(Samplers);
		const FString Name = FString::Printf(TEXT("M_Samplers%d"), Samplers);
		UMaterial* Subject = MakeMaterial(*Name);
		UMaterialExpression* Sum = nullptr;
		// Chains the samples so that each one reaches the root: every turn adds a sample and an
		// add that takes the previous sum. That is three instructions a turn, giving 148 in total
		// for 16 samples and 151 for 17.
		for (int32 Index = 0; Index < Samplers; ++Index)
		{
			UMaterialExpressionTextureSample* Sample = Add<UMaterialExpressionTextureSample>(Subject);
			Sample->Texture = Texture;
			UMaterialExpressionAdd* Next = Add<UMaterialExpressionAdd>(Subject);
			Next->A.Connect(0, Sample);
			// The first add has no earlier sum and keeps its B input open, which compiles without
			// an error.
			if (Sum)
			{
				Next->B.Connect(0, Sum);
			}
			Sum = Next;
		}
		Subject->BaseColor.Connect(0, Sum);
		const TSharedPtr<FJsonObject> Reply = Data("/api/v1/compile_material", TEXT("/Game/Tests/") + Name);
		// Holds for 17 samplers too: going over the limit gives a warning and does not fail the
		// compile.
		EXPECT_TRUE(Reply->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject> Statistics = Reply->GetObjectField(TEXT("statistics"));
		EXPECT_EQ(Statistics->GetNumberField(TEXT("samplers")), Samplers);
		EXPECT_EQ(Statistics->GetNumberField(TEXT("texture_samples_pixel")), Samplers);
		EXPECT_EQ(Statistics->GetNumberField(TEXT("texture_samples_vertex")), 0);
		// Lit opaque base 100, each sample 2 and each add 1.
		EXPECT_EQ(Statistics->GetNumberField(TEXT("pixel_shader_instructions")), 100 + 3 * Samplers);
		if (Samplers == 16)
		{
			EXPECT_FALSE(Reply->HasField(TEXT("warning")));
		}
		else
		{
			EXPECT_EQ(Reply->GetStringField(TEXT("warning")), TEXT("Uses 17 samplers (limit is 16) — share samplers (Shared:Wrap) or pack textures"));
		}
	}
}

// While a material is open, its editor works on a copy. The test makes that copy differ from the
// asset and then checks that the tools read and compile the copy and leave the asset alone.
TEST_F(MaterialReadToolsTest, AMaterialOpenInTheMaterialEditorIsReadAndCompiledThroughItsWorkingCopy)
{
	UMaterialExpressionConstant* Constant = Add<UMaterialExpressionConstant>(Material, TEXT("Base"));
	Material->Roughness.Connect(0, Constant);
	UAssetEditorSubsystem* Subsystem = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
	ASSERT_TRUE(Subsystem->OpenEditorForAsset(Material));
	// The subsystem returns the general editor interface, and static_cast does not check the type
	// behind it. The editor's name is compared below for that reason.
	FMaterialEditor* Editor = static_cast<FMaterialEditor*>(Subsystem->FindEditorForAsset(Material, false));
	ASSERT_NE(Editor, nullptr);
	EXPECT_EQ(Editor->GetEditorName(), FName(TEXT("MaterialEditor")));
	UMaterial* Working = Cast<UMaterial>(Editor->GetMaterialInterface());
	// If both were the same object, the rest of the test could not tell which of them was read.
	ASSERT_NE(Working, Material);
	// The user adds a node in the editor and wires it where the asset has nothing.
	UMaterialExpressionTextureCoordinate* UserNode = Add<UMaterialExpressionTextureCoordinate>(Working, TEXT("UserCoords"));
	// The coordinate is two wide and BaseColor needs three, so compiling the copy must fail. The
	// asset itself has just a constant on Roughness and would give no such error.
	Working->BaseColor.Connect(0, UserNode);

	const TSharedPtr<FJsonObject> Described = Data("/api/v1/describe_material", TEXT("/Game/Tests/M_Read"));
	EXPECT_TRUE(Described->GetBoolField(TEXT("editor_open")));
	// The reply names the asset that was asked for, not the copy its contents came from.
	EXPECT_EQ(Described->GetStringField(TEXT("material")), Material->GetPathName());
	EXPECT_NE(FindById(Described, TEXT("UserCoords")), nullptr);
	EXPECT_NE(FindById(Described, TEXT("Base")), nullptr) << "the copy keeps the asset's nodes";

	// In process from a worker thread, as the agent calls it.
	FString ReplyText;
	// Set after ReplyText has been written, so once the game thread sees true the text is
	// complete. It is atomic because two threads use it.
	std::atomic<bool> bDone = false;
	std::thread Worker([&ReplyText, &bDone] {
		TSharedPtr<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("material"), TEXT("/Game/Tests/M_Read"));
		ReplyText = FOrlixAIModule::Get().ExecuteHandlerDirect(&FOrlixAIModule::HandleCompileMaterial, Args);
		bDone = true;
	});
	// The game thread keeps pumping while the worker waits for its reply. Joining straight away
	// would stop the pumping that the call from another thread relies on.
	EXPECT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }));
	// Needed before the thread object goes out of scope, since destroying a joinable std::thread
	// ends the program. The lambda also holds references to locals of this test.
	Worker.join();
	// The error comes from the user's unsaved wiring, which shows that the copy was compiled.
	EXPECT_NE(ReplyText.Find(TEXT("Cannot cast from smaller type float2 to larger type float3.")), INDEX_NONE) << TCHAR_TO_UTF8(*ReplyText);
	// Names and order are both fixed: the graph change first, then the previews, then the notice
	// of an outside change.
	EXPECT_EQ(Editor->GetReceivedNotifications(),
		(TArray<FName>{TEXT("UpdateMaterialAfterGraphChange"), TEXT("ForceRefreshExpressionPreviews"), TEXT("NotifyExternalMaterialChange")}));
	EXPECT_EQ(Material->GetMaterialResource(ERHIFeatureLevel::SM5), nullptr) << "the asset was not compiled";
	EXPECT_EQ(Material->BaseColor.Expression, nullptr) << "the asset is as it was";
	// The graph shown in the editor has a node for the expression that was added to the copy
	// without going through the editor.
	EXPECT_EQ(Working->MaterialGraph->Nodes.Num(), 3) << "root, the copy of Base and the user's node";

	Subsystem->CloseAllEditorsForAsset(Material);
	EXPECT_EQ(Subsystem->FindEditorForAsset(Material, false), nullptr);
	// With the editor closed, the same request reads the asset itself again.
	EXPECT_FALSE(Data("/api/v1/describe_material", TEXT("/Game/Tests/M_Read"))->GetBoolField(TEXT("editor_open")));
}
