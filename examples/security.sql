/*
  Types, synonyms, roles and messages of the example sales database, each
  described by a help comment that names it.
*/
-- ##UDTD RegionCode ^^ A two-letter code of a sales region, as the sales team writes it.
EXEC sp_addtype 'RegionCode', 'char(2)', 'NULL'
GO

-- ##SYND dbo.Clients ^^ The customers under the name the invoicing scripts use.
CREATE SYNONYM dbo.Clients FOR dbo.Customers
GO

-- ##RLD SalesReader ^^ Reads customers and orders for the monthly sales report.
EXEC sp_addrole 'SalesReader'
GO
GRANT SELECT ON dbo.Customers TO SalesReader
GRANT SELECT ON dbo.Orders TO SalesReader
GRANT EXECUTE ON dbo.GetCustomer TO SalesReader
GO

-- ##MSGD 50001 ^^ Raised when an order names a customer that does not exist.
EXEC sp_addmessage 50001, 16, 'The customer %d does not exist.'
GO
