# Read by ctest after the discovered cases. The cases that run longest start
# first, so that on two cores the suite does not end waiting on one of them.
# ctest learns the real costs from a first run (Testing/Temporary); a clean
# clone has none, so these weights stand in: about the seconds each takes
# under a sanitizer (tools.outputs and the reliability runs carry theirs in
# CMakeLists.txt).
set(houndline_long_cases
  AutoplayCommandTest.FromAFirstStartThroughTheMenusAllFifteenAreCompleted 20
  MissionAutopilotTest.AnIdlePlayerLosesEveryTimedMission 16
  RewardTest.EachCompletionPaysAtMostOneOwedRewardAndCommitsItsFlag 15
  MissionAutopilotTest.WinsEveryMissionInOrderFromAFreshStore 13
  MissionAutopilotTest.WalkingStraightAtTheTargetFailsAtLeastFiveMissions 13
  PromoFaultMatrixTest.VideoPromotionKeepsAWholeCache 7
  PromoFaultMatrixTest.MoreAppsPageKeepsAWholeCache 5
  PlayUITest.CountdownShowsTheValueBeforeItsDecrementAndFailsAtZero 4)
while(houndline_long_cases)
  list(POP_FRONT houndline_long_cases name cost)
  # A renamed case is left out rather than failing the run (the script runs
  # under ctest, without the project's policies, hence no IN_LIST).
  list(FIND houndline_tests_TESTS "${name}" at)
  if(at GREATER -1)
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endwhile()
