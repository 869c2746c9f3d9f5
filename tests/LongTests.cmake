# Read by CTest after the discovered tests: limits for the few that play far longer than the others.
# The whole game from launch plays every level in one run.
set_tests_properties(AutoplayGame.GoesThroughTheFrontDoorAndPlaysTheLevelsInOrder PROPERTIES TIMEOUT 900)
