using UnrealBuildTool;

public class OrlixAI : ModuleRules
{
	public OrlixAI(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
			"CoreUObject",
			"Engine",
			"Json",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"Projects",
			"InputCore",
			"Slate",
			"SlateCore",
			"UnrealEd",
			"Kismet",
			"BlueprintGraph",
			"AnimGraph",
			"AssetRegistry",
			"GraphEditor",
			"ToolMenus",
		});
	}
}
