/*
  Views, functions and triggers of the example sales database, described
  in the same help markup as the procedures.
*/

-- ##BD Every order with the name and sales region of the customer who placed it.
CREATE VIEW dbo.CustomerOrders
AS
SELECT o.OrderId, o.OrderedOn, o.Amount, c.Name, c.Region
FROM dbo.Orders o
JOIN dbo.Customers c ON c.CustomerId = o.CustomerId
GO

-- ##IXD IX_Orders_OrderedOn ^^ Finds the orders of a period by their date.
CREATE INDEX IX_Orders_OrderedOn ON dbo.Orders (OrderedOn)
GO

-- ##FND dbo.OrderTotal ^^ The total value of the orders of one customer; zero when there are none.
-- ##FNPD dbo.OrderTotal ^^ @CustomerId ^^ The customer whose orders are added up.
-- ##EX dbo.OrderTotal ^^ SELECT dbo.OrderTotal(42)
CREATE FUNCTION dbo.OrderTotal (@CustomerId int)
RETURNS money
AS
BEGIN
    DECLARE @Total money
    SELECT @Total = ISNULL(SUM(Amount), 0) FROM dbo.Orders WHERE CustomerId = @CustomerId
    RETURN @Total
END
GO

-- ##FND dbo.OrdersOf ^^ The orders of one customer as a table, for joins in reports.
-- ##FNPD dbo.OrdersOf ^^ @CustomerId ^^ The customer whose orders are listed.
CREATE FUNCTION dbo.OrdersOf (@CustomerId int)
RETURNS TABLE
AS
RETURN (SELECT OrderId, OrderedOn, Amount FROM dbo.Orders WHERE CustomerId = @CustomerId)
GO

-- ##BD Refuses an order of no value: orders must be worth something.
CREATE TRIGGER dbo.OrdersCheckAmount ON dbo.Orders
AFTER INSERT, UPDATE
AS
BEGIN
    IF EXISTS (SELECT 1 FROM inserted WHERE Amount <= 0)
    BEGIN
        RAISERROR('An order must have a positive amount.', 16, 1)
        ROLLBACK TRANSACTION
    END
END
GO
