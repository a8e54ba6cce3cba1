# Concentrations: the standard CarbonDioxideConcentration, CarbonMonoxideConcentration and
# PM25 clusters.
